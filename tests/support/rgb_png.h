// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// 8-bit RGB PNG files, read and written with zlib alone: the one kind of
// PNG the golden pictures are. That is all the tests need, and zlib is
// there for every build (Linux, ARM and the Windows cross build).
#include <cstdint>
#include <string>
#include <vector>

namespace taxameter::testing {

struct RgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;  // rows top down, 3 bytes a pixel
};

// Empty (no pixels) when the file is missing, damaged or not an 8-bit RGB
// non-interlaced PNG.
RgbImage readRgbPng(const std::string& path);

bool writeRgbPng(const std::string& path, const RgbImage& image);

}  // namespace taxameter::testing
