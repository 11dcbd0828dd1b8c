// SPDX-License-Identifier: GPL-2.0-or-later
#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/common/echo.h"
#include "platform/common/messages.h"

namespace taxameter {
namespace {

// Turns the program's arguments into either an exit status or the go-ahead to run the meter. The
// loop in answerCommandLine sorts an argument into long option, short option or operand and hands
// it to one of two writers: answer for standard output, refuse for standard error. Both translate
// their text just before writing it, so the message language has to be chosen before the call. The
// constants hold untranslated text.
constexpr const char* program = "taxameter";

// Written with fputs and not as a format, so the percent signs of %APPDATA% stand single. The exit
// statuses listed here have to agree with what answer and refuse return.
constexpr const char* help = forTranslation(
    "Usage: taxameter [OPTION]\n"
    "Sitzungstaxameter: shows what a meeting costs while it runs.\n"
    "\n"
    "Without an option the meter opens its window. Type the hourly rate per\n"
    "person and the number of persons; then\n"
    "  + / -       one person more / less\n"
    "  p           pause until the next key\n"
    "  Escape      end of the meeting: results, then F2 to print or Escape to end\n"
    "  Ctrl+Pause  break: ends the program at the next key read or text output\n"
    "  Alt+Enter   full screen on or off\n"
    "Closing the window, SIGINT, SIGTERM and SIGHUP end the program at once.\n"
    "A number is typed with a decimal point; a comma ends it (69,50 is 69).\n"
    "\n"
    "Options:\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Settings: ~/.config/taxameter/taxameter.conf (or in $XDG_CONFIG_HOME; on\n"
    "Windows %APPDATA%\\taxameter\\taxameter.conf), lines such as\n"
    "\"printer = cups:NAME\"; the environment overrides them:\n"
    "  TAXAMETER_PRINTER     printer: unset: the default CUPS destination;\n"
    "                        cups:NAME; file:PATH (bytes appended); or a device path\n"
    "                        (on Windows: unset: the default printer; printer:NAME)\n"
    "  TAXAMETER_SCALE       scale: window of 1..8 times 640 x 480, whole pixels\n"
    "  TAXAMETER_FILL        fill: sharp (default: as large as fits) or whole\n"
    "  TAXAMETER_FULLSCREEN  fullscreen: 1: start in full screen\n"
    "\n"
    "Exit status:\n"
    "  0  normal end, break key or closed window\n"
    "  N  run-time error N (reported on standard error)\n"
    "  1  a start-up check failed, or this answer could not be written\n"
    "  2  an unknown argument\n"
    "\n");
// Kept apart from the help text because its %s is filled in after translation; a translation has
// to keep the placeholder.
constexpr const char* reportBugs = forTranslation("Report bugs at: <%s>\n");
constexpr const char* tryHelp = forTranslation("Try '%s --help' for more information.\n");
constexpr const char* unrecognized = forTranslation("unrecognized option '%s'");
constexpr const char* invalid = forTranslation("invalid option -- '%s'");
constexpr const char* extraOperand = forTranslation("extra operand '%s'");

// Passed to answer as its first part, which is written untranslated, so the line reads the same in
// every language.
constexpr const char* versionLine = "taxameter " TAXAMETER_VERSION "\n";
constexpr const char* version = forTranslation(
    "Copyright (C) 2026 The Sitzungstaxameter developers\n"
    "License GPLv2+: GNU GPL version 2 or later <https://gnu.org/licenses/old-licenses/gpl-2.0.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n");

// Writes an answer; nothing of it may be lost to a full disk or a closed
// standard output.
int answer(std::string_view first, const char* text, std::string_view last = {}) {
    // fwrite may not be given the null pointer of an empty view.
    if (!first.empty()) std::fwrite(first.data(), 1, first.size(), stdout);
    std::fputs(translated(text), stdout);
    if (!last.empty()) std::fwrite(last.data(), 1, last.size(), stdout);
    // Output is buffered, so a full disk may show only at the flush. ferror also catches an
    // earlier write that failed although the last flush succeeds.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        std::fprintf(stderr, "%s: write error: %s\n", program, std::strerror(error));
        return 1;
    }
    return 0;
}

// An argument from outside is echoed as one safe line: a control character
// in it cannot move the terminal's cursor or change its colours.
int refuse(const char* what, std::string_view argument) {
    const std::string text = std::string(program) + ": " + filled(translated(what), {echoed(argument)}) + "\n" +
                             filled(translated(tryHelp), {program});
    std::fputs(text.c_str(), stderr);
    return 2;
}

// A long option may be shortened to any prefix that names only it.
bool names(std::string_view argument, std::string_view option) {
    // More than two characters means at least one letter after the dashes: "--h" and "--vers"
    // match, "--helpme" does not. The caller takes the first match, so a new option sharing a
    // beginning with another needs a check for ambiguity.
    return argument.size() > 2 && option.starts_with(argument);
}

// The first character of `text`: a byte and the UTF-8 continuation bytes
// that follow it, so that "-ü" names "ü".
std::string_view firstCharacter(std::string_view text) {
    // For "ü", bytes C3 BC, the second matches the continuation pattern and the length becomes 2.
    // The limit of 4 is the longest UTF-8 sequence and bounds malformed input.
    std::size_t length = 1;
    while (length < text.size() && length < 4 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
    return text.substr(0, length);
}

}  // namespace

std::optional<int> answerCommandLine(int argc, char** argv) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            // The only branch that lets the loop go on. A second "--" is then an operand and is
            // refused.
            optionsEnded = true;
        } else if (!optionsEnded && argument.starts_with("--")) {
            if (names(argument, "--help")) return answer({}, help, filled(translated(reportBugs), {TAXAMETER_HOMEPAGE}));
            if (names(argument, "--version")) return answer(versionLine, version);
            return refuse(unrecognized, argument);
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            // No short options exist, so "-h" is refused, naming "h". A lone "-" fails the size
            // test above and counts as an operand.
            return refuse(invalid, firstCharacter(argument.substr(1)));
        } else {
            return refuse(extraOperand, argument);
        }
    }
    // Reached without arguments or with a single "--": the meter runs.
    return std::nullopt;
}

}  // namespace taxameter
