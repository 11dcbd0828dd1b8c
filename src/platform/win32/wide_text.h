// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Windows' wide text and UTF-8, both ways (unpaired surrogates and invalid
// bytes become U+FFFD). Windows only.
#include <string>
#include <string_view>

namespace taxameter {

std::wstring wideOfUtf8(std::string_view utf8);
std::string utf8OfWide(std::wstring_view wide);

}  // namespace taxameter
