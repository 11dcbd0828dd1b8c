#pragma once
// Drawing commands, lines and filled boxes.
// PROVISIONAL: a stand-in until the draw service lands.
#include <optional>
#include <string_view>
#include <vector>

#include "services/errors/text.h"

namespace taxameter {

struct ScreenState;

struct DrawState {
    int drawScale = 4;
    int drawAngle = 0;
    std::vector<const Text*> textVariables;
};

void runDrawCommands(ScreenState& screen, DrawState& draw, std::string_view commands);
Text makeSubPictureRef(DrawState& draw, const Text& variable);
void drawLine(ScreenState& screen, float x1, float y1, float x2, float y2, std::optional<int> colour);
void drawFilledBox(ScreenState& screen, float x1, float y1, float x2, float y2,
                   std::optional<int> colour);

}  // namespace taxameter
