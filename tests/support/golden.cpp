// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "services/screen/screen_state.h"
#include "support/rgb_png.h"

namespace taxameter::testing {

namespace {

constexpr int channels = 3;

// Resolves each pixel through the frame's palette and then to RGB, so the comparison is of visible
// colours: two frames with different indexes match if they look the same.
std::vector<std::uint8_t> rgbOf(const FrameView& frame) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(planeWidth) * planeHeight * channels);
    for (int i = 0; i < planeWidth * planeHeight; ++i) {
        const Rgb colour = egaColour(frame.palette[frame.pixels[i]]);
        rgb.insert(rgb.end(), {colour.r, colour.g, colour.b});
    }
    return rgb;
}

bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgb) {
    return writeRgbPng(path, RgbImage{planeWidth, planeHeight, rgb});
}

// Empty when the file is missing, unreadable or of another size.
std::vector<std::uint8_t> readPng(const std::string& path) {
    RgbImage image = readRgbPng(path);
    // A failed read gives a 0 x 0 image, so this one test covers a missing file, a damaged one and
    // a wrong size.
    if (image.width != planeWidth || image.height != planeHeight) return {};
    // The move is needed: a member of a local object is not moved by a plain return.
    return std::move(image.rgb);
}

// Only the exact value "1" turns updating on.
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
        // Removes the picture a former failure left behind; that there is usually none to remove
        // does not matter.
        std::remove(actualPath.c_str());
        return;
    }
    writePng(actualPath, actual);
    // Must return before the loop below, which reads `expected` at the positions of `actual`.
    if (expected.empty()) {
        ADD_FAILURE() << expectedPath << " is missing or unreadable; the picture is in " << actualPath;
        return;
    }
    std::size_t differing = 0;
    std::size_t first = 0;
    // Steps by whole pixels, so a pixel counts once however many of its channels differ.
    for (std::size_t i = 0; i < actual.size(); i += channels) {
        const bool same = std::equal(actual.begin() + static_cast<std::ptrdiff_t>(i),
                                     actual.begin() + static_cast<std::ptrdiff_t>(i + channels),
                                     expected.begin() + static_cast<std::ptrdiff_t>(i));
        // The count is still 0 only at the first difference, which fixes `first`. At a width of
        // 640, pixel 1285 is reported as (5, 2).
        if (!same && differing++ == 0) first = i / channels;
    }
    ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at (" << first % planeWidth << ", "
                  << first / planeWidth << "); the picture is in " << actualPath;
}

}  // namespace taxameter::testing
