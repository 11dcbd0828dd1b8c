// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The destinations and options a user saved for CUPS (lp's lpoptions
// files), read here rather than by libcups, whose reading of them may ask
// the server over a connection whose waits are not the port's.
//
// A line of an lpoptions file is "Dest NAME[/INSTANCE] OPTIONS" or
// "Default NAME[/INSTANCE] OPTIONS"; the options are lp's "-o" text
// ("copies=2 sides=two-sided-long-edge"). The system's file comes first,
// the user's after it, so the user's options win.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taxameter {

struct SavedDestination {
    bool isDefault = false;
    std::string name;  // NAME or NAME/INSTANCE
    std::string options;
};

// The lines of one file's text, in order; lines of other kinds are skipped.
//   "Dest Buero copies=2\n"     -> {false, "Buero", "copies=2"}
//   "default Buero/zwei\n"      -> {true, "Buero/zwei", ""}
std::vector<SavedDestination> parseSavedDestinations(std::string_view text);

// The lines of the file at `path`, read as a small file (small_file.h) of
// at most `savedOptionsBound` bytes. A missing file has none; one that is
// refused (a folder, a FIFO, a device, too large) has none either and is
// named in a line of `problems`, and the report is printed without it.
inline constexpr std::size_t savedOptionsBound = 1024 * 1024;
std::vector<SavedDestination> savedDestinationsIn(const std::string& path, std::string& problems);

// The system's file (in CUPS_SERVERROOT, else /etc/cups), then the user's
// (~/.cups/lpoptions); what is refused is named on standard error.
std::vector<SavedDestination> readSavedDestinations();

// The destination to print on when none is named, as lp chooses it before
// it asks the server: LPDEST, else PRINTER (but not "lp"), else the last
// Default line. Null (the environment) values count as unset.
std::optional<std::string> savedDefaultDestination(const std::vector<SavedDestination>& saved, const char* lpdest,
                                                   const char* printer);

// The option texts that apply to `name` (NAME or NAME/INSTANCE), to be
// parsed in order, later ones winning: the queue's own, then its
// instance's.
std::vector<std::string> savedOptionsFor(const std::vector<SavedDestination>& saved, std::string_view name);

}  // namespace taxameter
