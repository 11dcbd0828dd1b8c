// PROVISIONAL: a stand-in until the draw service lands.
#include "services/draw/draw.h"

#include "services/screen/screen_state.h"

namespace taxameter {

void runDrawCommands(ScreenState&, DrawState&, std::string_view) {}
Text makeSubPictureRef(DrawState& draw, const Text& variable) {
    draw.textVariables.push_back(&variable);
    return Text();
}
void drawLine(ScreenState&, float, float, float, float, std::optional<int>) {}
void drawFilledBox(ScreenState&, float, float, float, float, std::optional<int>) {}

}  // namespace taxameter
