// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A small text file that a user keeps (the settings file, lp's saved
// options), read whole without ever waiting and without ever taking more
// than a bound: only a regular file is read, and only when it holds at most
// `bound` bytes. A FIFO that nobody writes, a device that never ends
// (/dev/zero), a folder or a file far too large is refused with the reason,
// so that the caller names it in one line and goes on without it.
//
// The text comes as UTF-8: a UTF-8 byte order mark is taken off, and a file
// that starts with a UTF-16 byte order mark (what Windows' editors save as
// "Unicode") is turned from UTF-16 into UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace taxameter {

struct SmallFile {
    enum class Outcome { text, missing, refused };
    Outcome outcome = Outcome::missing;
    std::string text;     // the file's text, for Outcome::text
    std::string refusal;  // for Outcome::refused, in the user's language: "is a folder, not a file"
};

// A settings file is a few hundred bytes.
inline constexpr std::size_t settingsFileBound = 64 * 1024;

// The file at `path` (UTF-8). A file that is not there (ENOENT, or
// Windows' "not found") is Outcome::missing; the rest that is not read is
// refused: "is a folder, not a file", "is a FIFO, not a file", "is a
// device, not a file", "is not a regular file", "is larger than 64 kB",
// "cannot be read (Permission denied)".
SmallFile readSmallFile(const std::string& path, std::size_t bound);

// The bytes of a file as UTF-8 text, its byte order mark taken off:
//   "\xef\xbb\xbfscale = 2"          -> "scale = 2"
//   "\xff\xfes\0=\0\xfc\0"           -> "s=\xc3\xbc"   (UTF-16, little end first)
//   "\xfe\xff\0s"                    -> "s"            (UTF-16, big end first)
// An unpaired surrogate or a last odd byte of UTF-16 becomes U+FFFD; bytes
// without a byte order mark stay as they are.
std::string textOfFileBytes(std::string_view bytes);

// For the readers of each system: a refusal for `reason`; the refusal of a
// file of more than `bound` bytes ("is larger than 64 kB"); and what was
// read, `bytes` (at most one more than the bound), as text or as too large.
SmallFile refusedFile(std::string reason);
std::string tooLargeRefusal(std::size_t bound);
SmallFile smallFileOf(std::string bytes, std::size_t bound);

}  // namespace taxameter
