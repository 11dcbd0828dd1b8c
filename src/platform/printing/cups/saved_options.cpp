// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/printing/cups/saved_options.h"

#include <cstdio>
#include <cstdlib>

#include "platform/common/echo.h"
#include "platform/common/messages.h"
#include "platform/common/small_file.h"

namespace taxameter {

namespace {

// Turns the lines of the saved option files into one list and picks the default destination and a
// destination's options from it. The list keeps the system's lines before the user's, and both
// picks depend on that order: the last default line wins, and option texts are returned for the
// caller to apply in sequence. Line kinds and destination names are compared without regard to
// ASCII case, whatever the locale. Complaints about refused files are gathered over both reads and
// printed once.
bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Takes the word off the front of the caller's `line`, leaving the blank after it: "Dest Buero"
// becomes " Buero". An empty result means that nothing but blanks was left.
std::string_view nextWord(std::string_view& line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end);
    return word;
}

// A variable that is set but empty counts as unset.
const char* setOrNull(const char* value) { return value != nullptr && *value != '\0' ? value : nullptr; }

}  // namespace

std::vector<SavedDestination> parseSavedDestinations(std::string_view text) {
    std::vector<SavedDestination> saved;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // A last line without a newline has `end` equal to the size, and removing one byte more
        // than there is would be undefined.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::string_view kind = nextWord(line);
        const bool isDefault = sameWord(kind, "default");
        // Empty lines are dropped here too, since their kind is an empty word.
        if (!isDefault && !sameWord(kind, "dest")) continue;
        const std::string_view name = nextWord(line);
        if (name.empty()) continue;
        const std::size_t options = line.find_first_not_of(" \t\r");
        std::string_view rest = options == std::string_view::npos ? std::string_view{} : line.substr(options);
        while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
        saved.push_back({isDefault, std::string(name), std::string(rest)});
    }
    return saved;
}

std::vector<SavedDestination> savedDestinationsIn(const std::string& path, std::string& problems) {
    const SmallFile file = readSmallFile(path, savedOptionsBound);
    if (file.outcome == SmallFile::Outcome::refused) {
        problems += filled(translated("taxameter: %s %s; the printer options saved in it are not used\n"),
                           {echoed(path), file.refusal});
    }
    return parseSavedDestinations(file.text);
}

std::vector<SavedDestination> readSavedDestinations() {
    std::string problems;
    const char* serverRoot = setOrNull(std::getenv("CUPS_SERVERROOT"));
    std::vector<SavedDestination> saved =
        savedDestinationsIn(std::string(serverRoot != nullptr ? serverRoot : "/etc/cups") + "/lpoptions", problems);
    const char* home = setOrNull(std::getenv("HOME"));
    // Without a home directory the system's lines stand alone.
    if (home != nullptr) {
        for (SavedDestination& line : savedDestinationsIn(std::string(home) + "/.cups/lpoptions", problems)) {
            saved.push_back(std::move(line));
        }
    }
    if (!problems.empty()) {
        std::fputs(problems.c_str(), stderr);
        std::fflush(stderr);
    }
    return saved;
}

std::optional<std::string> savedDefaultDestination(const std::vector<SavedDestination>& saved, const char* lpdest,
                                                   const char* printer) {
    // LPDEST is taken whatever it says, even "lp"; only PRINTER is passed over for that value.
    if (setOrNull(lpdest) != nullptr) return std::string(lpdest);
    if (setOrNull(printer) != nullptr && std::string_view(printer) != "lp") return std::string(printer);
    std::optional<std::string> chosen;
    for (const SavedDestination& line : saved) {
        // The search goes on after a match, so a default in the user's file replaces the system's.
        if (line.isDefault) chosen = line.name;
    }
    return chosen;
}

std::vector<std::string> savedOptionsFor(const std::vector<SavedDestination>& saved, std::string_view name) {
    // "Buero/zwei" gives "Buero"; a name without "/" is taken whole.
    const std::string_view queue = name.substr(0, name.find('/'));
    std::vector<std::string> options;
    // Two passes put the instance's options last wherever its lines stand. In a single pass, a
    // line for "Buero" after one for "Buero/zwei" would override the instance.
    for (const bool instance : {false, true}) {
        // Without an instance the second pass would add the same lines again.
        if (instance && queue.size() == name.size()) break;
        const std::string_view wanted = instance ? name : queue;
        for (const SavedDestination& line : saved) {
            // Default lines count as well as Dest lines, since both can carry options.
            if (sameWord(line.name, wanted) && !line.options.empty()) options.push_back(line.options);
        }
    }
    return options;
}

}  // namespace taxameter
