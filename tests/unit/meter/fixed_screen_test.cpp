// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "meter/flow.h"
#include "services/draw/draw.h"
#include "services/screen/screen.h"
#include "support/screen_fixture.h"
#include "support/whole_run.h"

namespace taxameter::testing {
namespace {

constexpr std::uint8_t background = 9;

// One framed rectangle: its corners, the colour of each side (no left side
// when absent) and the colour of the diagonal step that leaves its top left
// corner for the next rectangle inside, if one does.
struct Frame {
    int left, top, right, bottom;
    int topColour, rightColour, bottomColour;
    std::optional<int> leftColour;
    std::optional<int> stepColour;
};

// The sides are drawn top, right, bottom, left, so a corner has the colour
// of the later side, and the step overwrites the top left corner.
struct Expected {
    int x, y, colour;
};
std::vector<Expected> frameEdges(const Frame& f) {
    std::vector<Expected> edges;
    for (int x = f.left + 1; x < f.right; ++x) {
        edges.push_back({x, f.top, f.topColour});
        edges.push_back({x, f.bottom, f.bottomColour});
    }
    for (int y = f.top + 1; y < f.bottom; ++y) {
        edges.push_back({f.right, y, f.rightColour});
        edges.push_back({f.left, y, f.leftColour.value_or(background)});
    }
    const int topLeft = f.stepColour.value_or(f.leftColour.value_or(f.topColour));
    edges.push_back({f.left, f.top, topLeft});
    edges.push_back({f.right, f.top, f.rightColour});
    edges.push_back({f.right, f.bottom, f.bottomColour});
    edges.push_back({f.left, f.bottom, f.leftColour.value_or(f.bottomColour)});
    return edges;
}

std::vector<Frame> titlePanel(int dy) {
    return {
        {4, 4 + dy, 635, 59 + dy, 12, 0, 0, 12, 4},
        {5, 5 + dy, 634, 58 + dy, 4, 4, 4, 4, 4},
        {6, 6 + dy, 633, 57 + dy, 4, 4, 4, 4, 4},
        {7, 7 + dy, 632, 56 + dy, 4, 4, 4, 4, 4},
        {8, 8 + dy, 631, 55 + dy, 4, 4, 4, 4, 4},
        {9, 9 + dy, 630, 54 + dy, 0, 12, 12, std::nullopt, std::nullopt},
    };
}

std::vector<Frame> allFrames() {
    std::vector<Frame> frames = titlePanel(0);
    const std::vector<Frame> status = titlePanel(418);
    frames.insert(frames.end(), status.begin(), status.end());
    frames.insert(frames.end(), {
        {4, 76, 635, 419, 12, 0, 0, 12, std::nullopt},
        {5, 77, 634, 418, 4, 4, 4, 4, std::nullopt},
        {6, 78, 633, 417, 4, 4, 4, 4, std::nullopt},
        {7, 79, 632, 416, 0, 12, 12, 0, std::nullopt},
        {8, 80, 631, 415, 0, 0, 0, 0, std::nullopt},
        {67, 145, 355, 205, 15, 7, 7, 15, 15},
        {68, 146, 354, 204, 7, 7, 7, 7, 7},
        {69, 147, 353, 203, 7, 15, 15, 7, std::nullopt},
    });
    return frames;
}

// The title's 74 cells on row 2 from column 2.
bool inTitleRow(int x, int y) { return y >= 16 && y < 32 && x >= 8 && x < 8 + 74 * 8; }

// The fixed screen drawn over a background of colour 9, which makes what is
// drawn in colour 0 visible.
struct FixedScreen {
    FixedScreen() {
        selectScreenMode(run.services, 12);
        run.services.screen.pixels.fill(background);
        drawFixedScreen(run.meter);
    }
    WholeRun run;
};

TEST(FixedScreen, EverySideOfEveryFrameHasItsColour) {
    FixedScreen f;
    const ScreenState& screen = f.run.services.screen;
    for (const Frame& frame : allFrames()) {
        SCOPED_TRACE(::testing::Message() << "frame (" << frame.left << ", " << frame.top << ")");
        int checked = 0;
        for (const Expected& e : frameEdges(frame)) {
            if (inTitleRow(e.x, e.y)) continue;
            ASSERT_EQ(pixelAt(screen, e.x, e.y), e.colour) << "at (" << e.x << ", " << e.y << ")";
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
}

TEST(FixedScreen, TheTitleRowCoversThePanelLineWithItsBlanks) {
    FixedScreen f;
    const ScreenState& screen = f.run.services.screen;
    EXPECT_EQ(rowText(screen, 2, 2, 74), std::string(48, ' ') + "SITZUNGSTAXAMETERPROGRAMM ");
    // The fifth rectangle's red left side shows above and below the title
    // row only.
    for (int y = 9; y <= 54; ++y) EXPECT_EQ(pixelAt(screen, 8, y), inTitleRow(8, y) ? 0 : 4) << y;
    std::set<std::uint8_t> colours;
    for (int y = 16; y < 32; ++y) {
        for (int x = 8; x < 8 + 74 * 8; ++x) colours.insert(pixelAt(screen, x, y));
    }
    EXPECT_EQ(colours, (std::set<std::uint8_t>{0, 2}));
}

TEST(FixedScreen, KeyHelpIsWrittenInTheTitleColour) {
    FixedScreen f;
    const ScreenState& screen = f.run.services.screen;
    EXPECT_EQ(rowText(screen, 28, 5, 20), "<ESC> ENDE <P> PAUSE");
    EXPECT_EQ(rowText(screen, 29, 5, 25), "<+> / <-> ANZAHL PERSONEN");
    std::set<std::uint8_t> colours;
    for (int y = 27 * 16; y < 29 * 16; ++y) {
        for (int x = 32; x < 32 + 20 * 8; ++x) colours.insert(pixelAt(screen, x, y));
    }
    EXPECT_EQ(colours, (std::set<std::uint8_t>{0, 2}));
    // No line end after the key help.
    EXPECT_EQ(screen.cursorRow, 29);
    EXPECT_EQ(screen.cursorColumn, 30);
}

TEST(FixedScreen, TheAmountBoxIsDrawnThroughItsPictureVariable) {
    FixedScreen f;
    EXPECT_EQ(f.run.meter.amountBoxPicture,
              " c15 r288 c7 d60 l288 c15 u60 f1 c7 r286 d58 l286 u58f1 r284 c15 d56 l284 c7 u56");
    ASSERT_EQ(f.run.services.draw.textVariables.size(), 1U);
    EXPECT_EQ(&f.run.services.draw.textVariables[0], &f.run.meter.amountBoxPicture);
    const ScreenState& screen = f.run.services.screen;
    EXPECT_EQ(Pixel(screen.penX, screen.penY), Pixel(69, 147));
}

TEST(FixedScreen, TheAmountBoxPictureOutlivesTheMeterThatDrewIt) {
    GraphicsRun graphics;
    Services& services = graphics.services;
    const auto meterDrawn = [&] {
        Meter meter(services);
        drawFixedScreen(meter);
        return makeSubPictureRef(services.draw, meter.amountBoxPicture);
    };
    const Text reference = meterDrawn();
    const auto box = services.screen.pixels;
    clearScreen(services.screen);
    runDrawCommands(services.screen, services.draw, "bm67,145 x" + reference);
    for (int x = 67; x <= 67 + 288; ++x) EXPECT_EQ(pixelAt(services.screen, x, 145), box[145 * 640 + x]) << x;
    EXPECT_EQ(pixelAt(services.screen, 67 + 288, 146), 7);
}

}  // namespace
}  // namespace taxameter::testing
