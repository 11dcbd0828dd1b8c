// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/messages.h"

#include <clocale>
#include <cstdlib>
#include <string>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <langinfo.h>
#include <libintl.h>
#include <unistd.h>

#include <climits>
#define TAXAMETER_GETTEXT 1
#endif

namespace taxameter {

namespace {

#ifdef TAXAMETER_GETTEXT
// The first of the variables that name the messages' locale, as the C
// library reads them.
std::string wantedLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

bool isPlainC(const std::string& locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// share/locale beside the folder of the running program, if it holds our
// catalogue's folder.
std::string catalogueBesideProgram() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    std::string program(path, static_cast<std::size_t>(length));
    const auto slash = program.rfind('/');
    if (slash == std::string::npos) return {};
    const std::string folder = program.substr(0, slash) + "/../share/locale";
    return access((folder + "/de/LC_MESSAGES/taxameter.mo").c_str(), R_OK) == 0 ? folder : std::string{};
}

// The C library converts its own messages (strerror and the like) into the
// character set of LC_CTYPE: under the C locale's ASCII every umlaut would
// become '?'. Everything this program writes is UTF-8, so the character
// type is C.UTF-8 (the locale's own where that is missing and it is UTF-8
// too). Its character classes are the C locale's for every ASCII byte and
// for none beyond, as under "C"; numbers stay those of the C locale.
void takeUtf8CharacterType() {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) return;
    if (std::setlocale(LC_CTYPE, "") != nullptr && std::string(nl_langinfo(CODESET)) == "UTF-8") return;
    std::setlocale(LC_CTYPE, "C");
}
#endif

}  // namespace

void chooseMessageLanguage() {
#ifdef TAXAMETER_GETTEXT
    // Only the messages follow the locale: numbers stay those of the C
    // locale, which the meter's texts are made for.
    takeUtf8CharacterType();
    if (std::setlocale(LC_MESSAGES, "") == nullptr) {
        const std::string wanted = wantedLocale();
        // The C library ignores LANGUAGE under the plain C locale, but not
        // under C.UTF-8, which is always there.
        if (!isPlainC(wanted) && std::setlocale(LC_MESSAGES, "C.UTF-8") != nullptr) {
            const char* language = std::getenv("LANGUAGE");
            if (language == nullptr || *language == '\0') setenv("LANGUAGE", wanted.c_str(), 1);
        }
    }
    std::string folder = catalogueBesideProgram();
    if (folder.empty()) folder = TAXAMETER_LOCALEDIR;
    bindtextdomain(messageDomain, folder.c_str());
    bind_textdomain_codeset(messageDomain, "UTF-8");
    textdomain(messageDomain);
#endif
}

const char* translated(const char* english) {
#ifdef TAXAMETER_GETTEXT
    return dgettext(messageDomain, english);
#else
    return english;
#endif
}

std::string filled(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    auto value = values.begin();
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] == '%' && at + 1 < pattern.size() && pattern[at + 1] == 's' && value != values.end()) {
            out.append(*value++);
            ++at;
        } else {
            out += pattern[at];
        }
    }
    return out;
}

}  // namespace taxameter
