// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Helpers shared by the fuzz targets.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "services/errors/run_time_error.h"

namespace taxameter::fuzz {

// Reads the input front to back; past its end every read gives zeros.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }

    // The next sizeof(T) bytes as the object representation of a T.
    template <class T>
    T bytesOf() {
        T value{};
        unsigned char raw[sizeof(T)] = {};
        const std::size_t n = sizeof(T) < size_ - position_ ? sizeof(T) : size_ - position_;
        if (n > 0) std::memcpy(raw, data_ + position_, n);
        position_ += n;
        std::memcpy(&value, raw, sizeof(T));
        return value;
    }

    // The next `count` bytes, or as many as are left.
    std::string_view text(std::size_t count) {
        const std::size_t n = count < size_ - position_ ? count : size_ - position_;
        const std::string_view result(reinterpret_cast<const char*>(data_ + position_), n);
        position_ += n;
        return result;
    }

    std::string_view rest() { return text(size_ - position_); }
    bool atEnd() const { return position_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// A service may return or raise a numbered run-time error; anything else
// (another exception, a crash, a sanitizer report) is a finding.
template <class Call>
void resultOrRaisedError(Call call) {
    try {
        call();
    } catch (const RaisedError&) {
    }
}

// The fuzzer's way to report a broken invariant.
inline void require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace taxameter::fuzz
