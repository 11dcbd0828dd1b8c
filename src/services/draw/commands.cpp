// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing-command interpreter.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>

#include "services/draw/command_reader.h"
#include "services/draw/draw.h"
#include "services/draw/raster.h"
#include "services/draw/sub_picture.h"
#include "services/errors/run_time_error.h"
#include "services/screen/screen_state.h"

namespace taxameter {

namespace {

constexpr int largestScale = 255;
constexpr int largestQuarterTurn = 3;
constexpr int fullTurn = 360;

// The unit step of each relative move letter; y grows downwards.
struct MoveLetter {
    char letter;
    int dx, dy;
};
constexpr std::array<MoveLetter, 8> moveLetters = {{
    {'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0},
    {'E', 1, -1}, {'F', 1, 1}, {'G', -1, 1}, {'H', -1, -1},
}};

// One command string being read, and the outer strings suspended by X,
// innermost last.
struct Interpreter {
    ScreenState& screen;
    DrawState& draw;
    std::array<CommandReader, maxSubPictureDepth + 1> frames{};
    int depth = 0;
    bool noDraw = false;
    bool noMove = false;
};

[[noreturn]] void fail() { raiseError(errorNumber::illegalCall); }

char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int requiredUnsigned(CommandReader& reader) {
    const auto number = readUnsigned(reader);
    if (!number) fail();
    return static_cast<int>(*number);
}

int requiredSigned(CommandReader& reader, SignedNumber* full = nullptr) {
    const auto number = readSigned(reader);
    if (!number) fail();
    if (full != nullptr) *full = *number;
    return number->value;
}

struct Offset {
    long dx, dy;
};

// Turns a pixel offset counter-clockwise as seen on the screen. Quarter
// turns are exact; other angles go to the nearest pixel.
Offset turned(Offset offset, int degrees) {
    switch ((degrees % fullTurn + fullTurn) % fullTurn) {
        case 0: return offset;
        case 90: return {offset.dy, -offset.dx};
        case 180: return {-offset.dx, -offset.dy};
        case 270: return {-offset.dy, offset.dx};
        default: break;
    }
    const double angle = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {std::lround(offset.dx * c + offset.dy * s), std::lround(offset.dy * c - offset.dx * s)};
}

// Draws from the pen to the target unless noDraw, moves the pen there
// unless noMove, and ends both prefixes.
void moveTo(Interpreter& in, long x, long y) {
    constexpr long lowest = std::numeric_limits<std::int16_t>::min();
    constexpr long highest = std::numeric_limits<std::int16_t>::max();
    if (x < lowest || x > highest || y < lowest || y > highest) raiseError(errorNumber::overflow);
    if (!in.noDraw) {
        rasteriseLine(in.screen, in.screen.penX, in.screen.penY, static_cast<int>(x), static_cast<int>(y),
                      in.screen.drawColour);
    }
    if (!in.noMove) {
        in.screen.penX = static_cast<std::int16_t>(x);
        in.screen.penY = static_cast<std::int16_t>(y);
    }
    in.noDraw = in.noMove = false;
}

// A relative move of (dx, dy) units: scaled in quarters with truncation
// toward zero (s3 l5 moves 3 to the left, not 4), then turned.
void moveBy(Interpreter& in, int dx, int dy) {
    const int scale = in.screen.drawScale;
    const Offset offset = turned({static_cast<long>(dx) * scale / 4, static_cast<long>(dy) * scale / 4},
                                 in.screen.drawAngle);
    moveTo(in, in.screen.penX + offset.dx, in.screen.penY + offset.dy);
}

// M x,y: absolute, unless x carries a sign.
void moveCommand(Interpreter& in, CommandReader& reader) {
    SignedNumber x{};
    requiredSigned(reader, &x);
    if (!takeIf(reader, ',')) fail();
    const int y = requiredSigned(reader);
    if (x.explicitSign) {
        moveBy(in, x.value, y);
    } else {
        moveTo(in, x.value, y);
    }
}

// X ref: the referenced text runs from here; the outer string resumes after
// the reference when it ends.
void subPicture(Interpreter& in, CommandReader& reader) {
    skipBlanks(reader);
    if (remaining(reader) < subPictureRefLength) fail();
    const Text& variable = referencedVariable(in.draw, reader.text.substr(reader.position));
    reader.position += subPictureRefLength;
    // Also what stops a picture that refers to itself.
    if (in.depth == maxSubPictureDepth) fail();
    in.frames[static_cast<std::size_t>(++in.depth)] = CommandReader{variable};
}

void colourCommand(Interpreter& in, CommandReader& reader) {
    in.screen.drawColour = colourIndex(requiredUnsigned(reader));
}

void scaleCommand(Interpreter& in, CommandReader& reader) {
    const int scale = requiredUnsigned(reader);
    if (scale < 1 || scale > largestScale) fail();
    in.screen.drawScale = scale;
}

// A n: n quarter turns. TA n: n degrees, where +-360 is no turn.
void angleCommand(Interpreter& in, CommandReader& reader, bool degrees) {
    if (degrees) {
        const int angle = requiredSigned(reader);
        if (angle < -fullTurn || angle > fullTurn) fail();
        in.screen.drawAngle = angle % fullTurn;
        return;
    }
    const int quarters = requiredUnsigned(reader);
    if (quarters > largestQuarterTurn) fail();
    in.screen.drawAngle = quarters * 90;
}

// P c,b; without a border colour the area is bounded by its paint colour.
void paintCommand(Interpreter& in, CommandReader& reader) {
    const int paint = requiredUnsigned(reader);
    const int border = takeIf(reader, ',') ? requiredUnsigned(reader) : paint;
    fillArea(in.screen, in.screen.penX, in.screen.penY, colourIndex(paint), colourIndex(border));
}

void runCommand(Interpreter& in, CommandReader& reader, char letter) {
    for (const MoveLetter& move : moveLetters) {
        if (move.letter != letter) continue;
        const int length = readSigned(reader).value_or(SignedNumber{1, false}).value;
        moveBy(in, move.dx * length, move.dy * length);
        return;
    }
    switch (letter) {
        case 'B': in.noDraw = true; return;
        case 'N': in.noMove = true; return;
        case 'M': moveCommand(in, reader); return;
        default: break;
    }
    // Every other command cancels a pending prefix.
    in.noDraw = in.noMove = false;
    switch (letter) {
        case 'C': colourCommand(in, reader); return;
        case 'S': scaleCommand(in, reader); return;
        case 'X': subPicture(in, reader); return;
        case 'A': angleCommand(in, reader, false); return;
        case 'T':
            if (atEnd(reader) || upperCase(takeCharacter(reader)) != 'A') fail();
            angleCommand(in, reader, true);
            return;
        case 'P': paintCommand(in, reader); return;
        default: fail();
    }
}

}  // namespace

void runDrawCommands(ScreenState& screen, DrawState& draw, std::string_view commands) {
    requireGraphics(screen);
    Interpreter in{screen, draw};
    in.frames[0] = CommandReader{commands};
    for (;;) {
        CommandReader& reader = in.frames[static_cast<std::size_t>(in.depth)];
        skipSeparators(reader);
        if (atEnd(reader)) {
            if (in.depth == 0) return;
            --in.depth;
            continue;
        }
        runCommand(in, reader, upperCase(takeCharacter(reader)));
    }
}

}  // namespace taxameter
