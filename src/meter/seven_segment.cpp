// PROVISIONAL: the seven-segment read-outs land with the draw service.
#include "meter/flow.h"

namespace taxameter {

void drawClockReadOut(Meter&) {}
void drawAmountReadOut(Meter&) {}

}  // namespace taxameter
