// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/golden.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "services/screen/screen_state.h"

namespace taxameter::testing {

namespace {

constexpr int channels = 3;

std::vector<std::uint8_t> rgbOf(const FrameView& frame) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(planeWidth) * planeHeight * channels);
    for (int i = 0; i < planeWidth * planeHeight; ++i) {
        const Rgb colour = egaColour(frame.palette[frame.pixels[i]]);
        rgb.insert(rgb.end(), {colour.r, colour.g, colour.b});
    }
    return rgb;
}

png_image imageHeader() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = planeWidth;
    image.height = planeHeight;
    image.format = PNG_FORMAT_RGB;
    return image;
}

bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgb) {
    png_image image = imageHeader();
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

// Empty when the file is missing, unreadable or of another size.
std::vector<std::uint8_t> readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    const bool fits = image.width == planeWidth && image.height == planeHeight;
    if (!fits || png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return {};
    }
    return rgb;
}

bool updating() {
    const char* update = std::getenv("TAXAMETER_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

}  // namespace

void expectMatchesGolden(const FrameView& frame, const std::string& name) {
    const std::string expectedPath = std::string(TAXAMETER_GOLDEN_DIR) + "/" + name + ".png";
    const std::string actualPath = std::string(TAXAMETER_GOLDEN_DIR) + "/" + name + "-actual.png";
    const std::vector<std::uint8_t> actual = rgbOf(frame);
    if (updating()) {
        EXPECT_TRUE(writePng(expectedPath, actual)) << "cannot write " << expectedPath;
        return;
    }
    const std::vector<std::uint8_t> expected = readPng(expectedPath);
    if (expected == actual) {
        std::remove(actualPath.c_str());
        return;
    }
    writePng(actualPath, actual);
    if (expected.empty()) {
        ADD_FAILURE() << expectedPath << " is missing or unreadable; the picture is in " << actualPath;
        return;
    }
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < actual.size(); i += channels) {
        const bool same = std::equal(actual.begin() + static_cast<std::ptrdiff_t>(i),
                                     actual.begin() + static_cast<std::ptrdiff_t>(i + channels),
                                     expected.begin() + static_cast<std::ptrdiff_t>(i));
        if (!same && differing++ == 0) first = i / channels;
    }
    ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at (" << first % planeWidth << ", "
                  << first / planeWidth << "); the picture is in " << actualPath;
}

}  // namespace taxameter::testing
