// SPDX-License-Identifier: GPL-2.0-or-later
// The fixed screen, drawn once at start-up: three framed panels across the
// full width (title, working, status), the frame of the amount read-out, the
// title line and the key help.
#include <array>
#include <span>
#include <string_view>

#include "meter/flow.h"
#include "meter/service_calls.h"

namespace taxameter {

namespace {

// Five rectangles one inside the other, each reached from the corner of the
// one outside by a diagonal step. The pieces are joined with nothing between
// them, so a piece's last number runs into the next piece's first letter
// ("u55c4", "d51l627"). The innermost rectangle has no left side.
constexpr std::array<std::string_view, 3> innerPanelFrames = {
    "c4 f1 r629 d53 l629 u53 c4 f1 r627 d51",
    "l627 u51 c4 f1 r625 d49 l625 u49 f1 r623",
    "d47 l623 u47 c4 f1 c0r621 c12 d45 l621",
};
constexpr std::string_view titlePanelOuter = "bm4,4 c12 r631 c0 d55 l631 c12 u55";
constexpr std::string_view statusPanelOuter = "bm4,422 c12 r631 c0 d55 l631 c12 u55";

// Each rectangle begun by a pen move of its own.
constexpr std::array<std::string_view, 4> workingPanel = {
    "bm4,76 c12 r631 c0 d343 l631 c12 u343 ",
    "bm5,77 c4 r629 d341 l629 u341 bm6,78 r627 d339 l627 u339",
    "bm7,79 c0 r625 c12 d337 l625 c0 u337",
    "bm8,80 c0 r623 d335 l623 u335",
};

constexpr std::array<std::string_view, 2> amountBoxPieces = {
    " c15 r288 c7 d60 l288 c15 u60 f1 c7 r286 d58 l286 u58",
    "f1 r284 c15 d56 l284 c7 u56",
};
constexpr std::string_view amountBoxStart = "bm67,145  x";

constexpr int titleColour = 2;
constexpr int titleLeadingBlanks = 48;
constexpr std::string_view titleText = "SITZUNGSTAXAMETERPROGRAMM ";

struct KeyHelp {
    int row, column;
    std::string_view text;
};
constexpr std::array<KeyHelp, 2> keyHelp = {{
    {28, 5, "<ESC> ENDE <P> PAUSE"},
    {29, 5, "<+> / <-> ANZAHL PERSONEN"},
}};

Text joined(std::string_view first, std::span<const std::string_view> rest) {
    Text text(first);
    for (const std::string_view piece : rest) text = joinTexts(text, piece);
    return text;
}

}  // namespace

void drawFixedScreen(Meter& meter) {
    Services& s = meter.services;
    runDrawCommands(meter, joined(titlePanelOuter, innerPanelFrames));
    for (const std::string_view commands : workingPanel) runDrawCommands(meter, commands);
    runDrawCommands(meter, joined(statusPanelOuter, innerPanelFrames));

    meter.amountBoxPicture = joined(amountBoxPieces[0], std::span(amountBoxPieces).subspan(1));
    runDrawCommands(meter, joinTexts(amountBoxStart, makeSubPictureRef(s.draw, meter.amountBoxPicture)));

    moveCursor(meter, 2, 2);
    // The key help below is written in this colour too: nothing sets another.
    setColours(s.screen, titleColour, std::nullopt);
    printText(meter, joinTexts(Text(titleLeadingBlanks, ' '), titleText));
    for (const KeyHelp& help : keyHelp) {
        moveCursor(meter, help.row, help.column);
        printText(meter, help.text);
    }
}

}  // namespace taxameter
