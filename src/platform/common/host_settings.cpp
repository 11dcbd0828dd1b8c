// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/host_settings.h"

#include <cstdlib>

#include "platform/common/echo.h"
#include "platform/common/messages.h"

namespace taxameter {

namespace {

// Gathers the printer and window settings into one HostSettings, first from the settings file's
// text and then from the environment. One table drives both passes: the parser matches a line's
// key against it, the environment pass looks up its variables, and both write through the same
// member pointers. The file has to come first, because a non-empty variable overwrites what the
// file set. Complaints about the file are collected as text in the result, not printed here.
constexpr int namedSkips = 10;

// Trimming "\r" lets files with CRLF line ends parse like the rest. The result is a view into the
// caller's text, empty when there is nothing but blanks.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

struct Key {
    const char* name;
    const char* variable;
    std::optional<SettingValue> HostSettings::*field;
};
// The message for an unknown key spells out these names by hand, so a new row needs a change there
// too.
constexpr Key keys[] = {
    {"printer", "TAXAMETER_PRINTER", &HostSettings::printer},
    {"scale", "TAXAMETER_SCALE", &HostSettings::scale},
    {"fill", "TAXAMETER_FILL", &HostSettings::fill},
    {"fullscreen", "TAXAMETER_FULLSCREEN", &HostSettings::fullscreen},
};

}  // namespace

std::string settingNamed(const SettingValue& setting) {
    return setting.origin + (setting.fromFile ? " = " : "=") + echoed(setting.value);
}

HostSettings settingsFromFile(std::string_view text, std::string_view path) {
    HostSettings settings;
    int number = 0;
    int skipped = 0;
    // Junk (a binary file, a file of another program) is named by its
    // first lines only.
    const auto skip = [&](std::string line) {
        // Counting goes on past the limit so that the closing line can tell the rest: 13 bad lines
        // give ten messages and "3 more".
        if (++skipped <= namedSkips) settings.problems += line;
    };
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Blank and comment lines are counted too, so that the number in a message matches the
        // line in the file.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const std::string where = std::string(path) + ":" + std::to_string(number);
        if (line.find('\0') != std::string_view::npos) {
            // The value would end at the NUL for everyone who takes it.
            skip(filled(translated("taxameter: %s: the line holds a NUL byte; the line is skipped\n"), {echoed(where)}));
            continue;
        }
        // Only the first "=" splits the line, so a value may hold others: "printer = a=b" gives
        // "a=b".
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            skip(filled(translated("taxameter: %s: \"%s\" is no setting (key = value); the line is skipped\n"),
                        {echoed(where), echoed(line)}));
            continue;
        }
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        const Key* known = nullptr;
        for (const Key& k : keys) {
            if (key == k.name) known = &k;
        }
        if (known == nullptr) {
            skip(filled(
                translated("taxameter: %s: unknown setting \"%s\" (known: printer, scale, fill, fullscreen); the line is skipped\n"),
                {echoed(where), echoed(key)}));
            continue;
        }
        if (value.empty()) {
            // This also undoes an earlier line: "scale = 2" followed by "scale =" leaves scale
            // unset.
            settings.*known->field = std::nullopt;
        } else {
            // The value is copied, since the view ends with the caller's text. The path is echoed
            // here because settingNamed echoes the value alone.
            settings.*known->field = SettingValue{std::string(value), echoed(where) + ": " + known->name, true};
        }
    }
    if (skipped > namedSkips) {
        settings.problems += filled(translated("taxameter: %s: and %s more lines that are no settings, skipped too\n"),
                                    {echoed(path), std::to_string(skipped - namedSkips)});
    }
    return settings;
}

void takeEnvironment(HostSettings& settings, const Environment& lookUp) {
    for (const Key& k : keys) {
        const char* value = lookUp(k.variable);
        // An empty variable leaves the file's value standing; it doesn't clear it.
        if (value != nullptr && *value != '\0') settings.*k.field = SettingValue{value, k.variable, false};
    }
}

// An empty `base` fails the test for "/" and falls back to `home`, just as a null one does.
std::string xdgFilePath(const char* base, const char* home, std::string_view fallback, std::string_view file) {
    // A relative base folder is invalid and ignored, as the base directory
    // rules say.
    if (base != nullptr && base[0] == '/') return std::string(base) + "/" + std::string(file);
    if (home != nullptr && *home != '\0') return std::string(home) + "/" + std::string(fallback) + "/" + std::string(file);
    return {};
}

std::string settingsFilePath(const char* xdgConfigHome, const char* home) {
    return xdgFilePath(xdgConfigHome, home, ".config", "taxameter/taxameter.conf");
}

HostSettings settingsFromSmallFile(const SmallFile& file, const std::string& path) {
    if (file.outcome == SmallFile::Outcome::text) return settingsFromFile(file.text, path);
    HostSettings settings;
    if (file.outcome == SmallFile::Outcome::refused) {
        settings.problems +=
            filled(translated("taxameter: %s %s; the settings file is skipped\n"), {echoed(path), file.refusal});
    }
    return settings;
}

HostSettings hostSettings() {
    HostSettings settings;
    const std::string path = settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // Without a path no file is read, and the environment alone decides.
    if (!path.empty()) settings = settingsFromSmallFile(readSmallFile(path, settingsFileBound), path);
    takeEnvironment(settings, [](const char* name) -> const char* { return std::getenv(name); });
    return settings;
}

}  // namespace taxameter
