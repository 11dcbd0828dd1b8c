// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/rgb_png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

namespace taxameter::testing {

namespace {

constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint32_t channels = 3;

// Each byte is widened to unsigned before the shift, so a high byte of 0x80 or more does not reach
// the sign bit of an int. The caller makes sure that four bytes are there.
std::uint32_t bigEndian(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.insert(out.end(), {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                           static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

// Writes length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data; an empty chunk still has its type summed.
void appendChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // An index and not a pointer, as the inserts may move the vector's memory.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian(out, static_cast<std::uint32_t>(
                             crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt))));
}

// Picks the neighbour closest to left + up - upLeft. The order on a tie, left, up, upLeft, belongs
// to the format and must stay. With 10, 20 and 15 the estimate is 15, so upLeft wins.
int paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Undoes the rows' filters in place; false for an unknown filter.
bool unfilter(std::vector<std::uint8_t>& rows, std::uint32_t width, std::uint32_t height, RgbImage& image) {
    const std::size_t stride = std::size_t{width} * channels;
    image.rgb.assign(stride * height, 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        // A row in `rows` is one filter byte followed by `stride` sample bytes, hence the steps of
        // stride + 1.
        const std::uint8_t filter = rows[y * (stride + 1)];
        const std::uint8_t* in = &rows[y * (stride + 1) + 1];
        std::uint8_t* out = &image.rgb[y * stride];
        // Predictions use decoded bytes, not filtered ones, so rows must be done top down and
        // bytes left to right.
        const std::uint8_t* above = y > 0 ? out - stride : nullptr;
        for (std::size_t x = 0; x < stride; ++x) {
            // The left neighbour is the same channel of the pixel before, three bytes back.
            // Neighbours outside the picture count as 0.
            const int left = x >= channels ? out[x - channels] : 0;
            const int up = above != nullptr ? above[x] : 0;
            const int upLeft = above != nullptr && x >= channels ? above[x - channels] : 0;
            int predicted = 0;
            switch (filter) {
                case 0: break;
                case 1: predicted = left; break;
                case 2: predicted = up; break;
                // The sum is an int and does not wrap: 200 and 100 give 150.
                case 3: predicted = (left + up) / 2; break;
                case 4: predicted = paeth(left, up, upLeft); break;
                default: return false;
            }
            // The format adds modulo 256: 250 + 10 becomes 4.
            out[x] = static_cast<std::uint8_t>(in[x] + predicted);
        }
    }
    return true;
}

}  // namespace

// Collects the size and the compressed data chunk by chunk, then unpacks and unfilters them. A
// failure at any step returns an empty image, so callers need to check only the size.
RgbImage readRgbPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.size() < signature.size() || !std::equal(signature.begin(), signature.end(), bytes.begin())) return {};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> compressed;
    bool ended = false;
    // 12 bytes are the length, type and checksum that even an empty chunk has. Whatever follows
    // IEND is ignored.
    for (std::size_t at = signature.size(); !ended && at + 12 <= bytes.size();) {
        const std::uint32_t length = bigEndian(&bytes[at]);
        // The loop condition keeps this subtraction from wrapping. The test must come before the
        // checksum is read, as that lies `length` bytes further on.
        if (length > bytes.size() - at - 12) return {};
        const std::uint8_t* type = &bytes[at + 4];
        const std::uint8_t* data = type + 4;
        if (bigEndian(data + length) != crc32(0, type, length + 4)) return {};
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        if (name == "IHDR") {
            // 8 bits a sample, RGB, deflate, the standard filters, no interlace.
            if (length != 13 || data[8] != 8 || data[9] != 2 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
                return {};
            }
            width = bigEndian(data);
            height = bigEndian(data + 4);
        } else if (name == "IDAT") {
            // The compressed stream may be split over several IDAT chunks; only their data joined
            // in order can be unpacked.
            compressed.insert(compressed.end(), data, data + length);
        } else if (name == "IEND") {
            ended = true;
        }
        // Chunks of other types are skipped here, once their checksum has matched.
        at += 12 + std::size_t{length};
    }
    // The limit of 16384 a side bounds the buffer below to about 805 MB, whatever size the header
    // claims.
    if (!ended || width == 0 || height == 0 || width > 1u << 14 || height > 1u << 14) return {};
    std::vector<std::uint8_t> rows((std::size_t{width} * channels + 1) * height);
    uLongf size = static_cast<uLongf>(rows.size());
    // `size` goes in as the room available and comes out as the bytes unpacked, so a stream that
    // is too short is refused as well.
    if (uncompress(rows.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
        size != rows.size()) {
        return {};
    }
    RgbImage image;
    if (!unfilter(rows, width, height, image)) return {};
    image.width = width;
    image.height = height;
    return image;
}

bool writeRgbPng(const std::string& path, const RgbImage& image) {
    const std::size_t stride = std::size_t{image.width} * channels;
    // The loop below takes `stride` bytes for every row, so the data must match the size exactly.
    if (image.rgb.size() != stride * image.height) return false;
    // Every row unfiltered (filter type 0).
    std::vector<std::uint8_t> rows;
    rows.reserve((stride + 1) * image.height);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        rows.push_back(0);
        const auto row = image.rgb.begin() + static_cast<std::ptrdiff_t>(y * stride);
        rows.insert(rows.end(), row, row + static_cast<std::ptrdiff_t>(stride));
    }
    // The worst case for this input, so compress2 has enough room. The vector is then cut to the
    // real size, or the chunk would carry unused bytes at its end.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> compressed(size);
    if (compress2(compressed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    compressed.resize(size);
    std::vector<std::uint8_t> header;
    appendBigEndian(header, image.width);
    appendBigEndian(header, image.height);
    // With the two sizes this makes the 13 bytes that readRgbPng asks for, with the same five
    // values.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    std::vector<std::uint8_t> out(signature.begin(), signature.end());
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", compressed);
    appendChunk(out, "IEND", {});
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Flushing brings out write errors that buffering would hide until the destructor. A file that
    // could not be opened gives false here too.
    return static_cast<bool>(file.flush());
}

}  // namespace taxameter::testing
