// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/draw/draw.h"
#include "support/screen_fixture.h"

namespace taxameter::testing {
namespace {

constexpr std::uint8_t background = 9;

// An axis-aligned run of pixels (or one pixel) in one colour.
struct Paint {
    int x1, y1, x2, y2;
    std::uint8_t colour;
};

struct Case {
    std::string commands;
    std::vector<Paint> expected;  // painted in this order onto the background
    Pixel pen;
    int error = 0;
};

int errorOf(ScreenState& screen, DrawState& draw, const std::string& commands) {
    return raisedErrorOf([&] { runDrawCommands(screen, draw, commands); });
}

// A reference to a variable that was never registered.
Text unknownRef() { return Text("\x03\x63", 2) + Text(3, '\0'); }

// Text variables of the draw state.
struct Pictures {
    explicit Pictures(DrawState& draw)
        : empty(newTextVariable(draw)), colourThree(newTextVariable(draw)), self(newTextVariable(draw)),
          nested(newTextVariable(draw)) {
        colourThree = "c3 r2";
    }
    Text& empty;
    Text& colourThree;
    Text& self;
    Text& nested;
};

std::vector<Case> interpreterCases(DrawState& draw, Pictures& p) {
    const Text empty = makeSubPictureRef(draw, p.empty);
    const Text colourThree = makeSubPictureRef(draw, p.colourThree);
    p.self = "r1 x" + makeSubPictureRef(draw, p.self);
    p.nested = "r1 x" + colourThree;
    const Text self = makeSubPictureRef(draw, p.self);
    const Text nested = makeSubPictureRef(draw, p.nested);
    const std::string frame = "bm4,4 c12 r631 c0 d55 l631 c12 u55";
    const std::vector<Paint> frameSides = {
        {4, 4, 634, 4, 12}, {635, 4, 635, 59, 0}, {5, 59, 635, 59, 0}, {4, 4, 4, 59, 12}};
    std::vector<Paint> frameAndStep = frameSides;
    frameAndStep.insert(frameAndStep.end(), {{4, 4, 4, 4, 4}, {5, 5, 5, 5, 4}});
    const std::vector<Paint> twoRight = {{10, 10, 11, 10, 15}};

    return {
        // Corners take the colour of the later move.
        {frame, frameSides, {4, 4}},
        {frame + " c4 f1", frameAndStep, {5, 5}},
        // Lengths: zero is one pixel; missing, a lone sign and out of range
        // are the default 1; blanks and upper case are allowed.
        {"bm10,10 r0", {{10, 10, 10, 10, 15}}, {10, 10}},
        {"bm10,10 r", twoRight, {11, 10}},
        {"bm10,10 r-", twoRight, {11, 10}},
        {"bm10,10 r40000", twoRight, {11, 10}},
        {"bm10,10 r-3", {{7, 10, 10, 10, 15}}, {7, 10}},
        {"bm10,10 R \t3", {{10, 10, 13, 10, 15}}, {13, 10}},
        {"bm 10 , 10 ;,; r1", twoRight, {11, 10}},
        // The eight directions share their end points.
        {"bm10,10 u2 d2 l2 r2", {{10, 8, 10, 10, 15}, {8, 10, 10, 10, 15}}, {10, 10}},
        {"bm10,10 e2 f2 g2 h2",
         {{10, 10, 10, 10, 15}, {11, 9, 11, 9, 15}, {12, 8, 12, 8, 15}, {13, 9, 13, 9, 15},
          {14, 10, 14, 10, 15}, {13, 11, 13, 11, 15}, {12, 12, 12, 12, 15}, {11, 11, 11, 11, 15}},
         {10, 10}},
        // Prefixes work only on the move right after them.
        {"bm10,10", {}, {10, 10}},
        {"bm10,10 nr5", {{10, 10, 15, 10, 15}}, {10, 10}},
        {"bm10,10 br5 r1", {{15, 10, 16, 10, 15}}, {16, 10}},
        {"bm10,10 b c3 r1", {{10, 10, 11, 10, 3}}, {11, 10}},
        {"bm10,10 n x" + empty + " r1", twoRight, {11, 10}},
        {"bm10,10 m12,10", {{10, 10, 12, 10, 15}}, {12, 10}},
        // Colours keep their low four bits; scale is in quarters and
        // truncates toward zero; a signed x makes M relative and scaled.
        {"bm10,10 c20 r2", {{10, 10, 12, 10, 4}}, {12, 10}},
        {"bm10,10 c65535 r1", twoRight, {11, 10}},
        {"bm10,10 s8 r5", {{10, 10, 20, 10, 15}}, {20, 10}},
        {"bm10,10 s3 r5 l5", {{10, 10, 13, 10, 15}}, {10, 10}},
        {"bm10,10 s8 m+2,-1", {{10, 10, 10, 10, 15}, {11, 9, 12, 9, 15}, {13, 8, 14, 8, 15}}, {14, 8}},
        // Rotation turns relative moves counter-clockwise.
        {"bm10,10 ta90 r5", {{10, 5, 10, 10, 15}}, {10, 5}},
        {"bm10,10 a2 r5 ta-360 r2", {{5, 10, 10, 10, 15}, {5, 10, 7, 10, 15}}, {7, 10}},
        // Clipping: only the part on the screen is drawn, the pen goes on.
        // A signed x makes "bm-10,0" a relative move.
        {"bm0,5 bm-10,0 r20", {{0, 5, 10, 5, 15}}, {10, 5}},
        {"bm0,5 bm-10,0 nr5", {}, {-10, 5}},
        // Sub-pictures: empty, colour kept afterwards, nested.
        {"bm10,10 r2 x" + empty + " r2", {{10, 10, 14, 10, 15}}, {14, 10}},
        {"bm10,10 x " + colourThree + " r1", {{10, 10, 13, 10, 3}}, {13, 10}},
        {"bm10,10 x" + nested + "r1", {{10, 10, 11, 10, 15}, {11, 10, 14, 10, 3}}, {14, 10}},
        // Area fill up to the border colour.
        {"bm10,10 c2 r4 d4 l4 u4 bm12,12 p4,2",
         {{10, 10, 14, 14, 2}, {11, 11, 13, 13, 4}},
         {12, 12}},
        // Failures: error 5, what was drawn before stays.
        {"bm10,10 r2 s0", {{10, 10, 12, 10, 15}}, {12, 10}, 5},
        {"s256", {}, {320, 240}, 5},
        {"s", {}, {320, 240}, 5},
        {"c", {}, {320, 240}, 5},
        {"c-1", {}, {320, 240}, 5},
        {"c70000", {}, {320, 240}, 5},
        {"bm10,10 q", {}, {10, 10}, 5},
        {"bm10,10 5", {}, {10, 10}, 5},
        {"bm10,10 r5q", {{10, 10, 15, 10, 15}}, {15, 10}, 5},
        {"bm10,10 m5", {}, {10, 10}, 5},
        {"bm10,10 m5 6", {}, {10, 10}, 5},
        {"bm10,10 m5,", {}, {10, 10}, 5},
        {"bm10,10 m40000,5", {}, {10, 10}, 5},
        {"a4", {}, {320, 240}, 5},
        {"ta361", {}, {320, 240}, 5},
        {"t5", {}, {320, 240}, 5},
        {"x" + empty.substr(0, 4), {}, {320, 240}, 5},
        {"x" + Text(1, '\x04') + empty.substr(1), {}, {320, 240}, 5},
        {"x" + unknownRef(), {}, {320, 240}, 5},
        // A picture that draws itself stops at the nesting limit.
        {"bm10,10 x" + self, {{10, 10, 10 + maxSubPictureDepth, 10, 15}}, {10 + maxSubPictureDepth, 10}, 5},
        // A pen that would leave the 16-bit range is an overflow.
        {"bm30000,10 r5000", {}, {30000, 10}, 6},
    };
}

TEST(DrawCommands, EveryCaseDrawsExactlyItsPixelsAndLeavesThePen) {
    DrawState draw;
    Pictures pictures(draw);
    const std::vector<Case> cases = interpreterCases(draw, pictures);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        auto screen = graphicsScreen(background);
        DrawState local = draw;
        EXPECT_EQ(errorOf(*screen, local, c.commands), c.error);
        auto expected = graphicsScreen(background);
        for (const Paint& p : c.expected) {
            for (int y = p.y1; y <= p.y2; ++y) writePixelRun(*expected, y, p.x1, p.x2, p.colour);
        }
        EXPECT_EQ(changedPixels(*screen, background), changedPixels(*expected, background));
        for (const Pixel& pixel : changedPixels(*expected, background)) {
            ASSERT_EQ(pixelAt(*screen, pixel.x, pixel.y), pixelAt(*expected, pixel.x, pixel.y))
                << "at (" << pixel.x << ", " << pixel.y << ")";
        }
        EXPECT_EQ(Pixel(screen->penX, screen->penY), c.pen);
    }
}

TEST(DrawCommands, ColourScaleAndAngleOutlastTheString) {
    auto screen = graphicsScreen();
    DrawState draw;
    runDrawCommands(*screen, draw, "c3 s8 a1");
    runDrawCommands(*screen, draw, "bm10,10 r1");
    EXPECT_EQ(screen->drawColour, 3);
    EXPECT_EQ(screen->drawScale, 8);
    EXPECT_EQ(screen->drawAngle, 90);
    EXPECT_EQ(pixelsOfColour(*screen, 3), (std::vector<Pixel>{{10, 8}, {10, 9}, {10, 10}}));
}

TEST(DrawCommands, TextModeFailsWithoutDrawing) {
    auto screen = graphicsScreen();
    screen->mode = ScreenMode::text80x25;
    DrawState draw;
    EXPECT_EQ(errorOf(*screen, draw, "bm10,10 r5"), 5);
    EXPECT_TRUE(changedPixels(*screen, 0).empty());
    EXPECT_EQ(Pixel(screen->penX, screen->penY), Pixel(320, 240));
}

TEST(SubPictureRef, IsKindThreeAndALittleEndianIndexKeptPerVariable) {
    DrawState draw;
    const Text& first = newTextVariable(draw);
    const Text& second = newTextVariable(draw);
    EXPECT_EQ(makeSubPictureRef(draw, first), Text("\x03\0\0\0\0", 5));
    EXPECT_EQ(makeSubPictureRef(draw, second), Text("\x03\x01\0\0\0", 5));
    EXPECT_EQ(makeSubPictureRef(draw, first), Text("\x03\0\0\0\0", 5));
    EXPECT_EQ(draw.textVariables.size(), 2U);
    // Only the draw state's own variables can be named.
    const Text stranger;
    EXPECT_EQ(raisedErrorOf([&] { makeSubPictureRef(draw, stranger); }), 5);
}

}  // namespace
}  // namespace taxameter::testing
