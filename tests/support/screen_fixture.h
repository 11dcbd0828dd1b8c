#pragma once
// Screens for drawing tests, without a host.
#include <compare>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "services/errors/run_time_error.h"
#include "services/screen/screen_state.h"

namespace taxameter::testing {

struct Pixel {
    int x, y;
    auto operator<=>(const Pixel&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) { return out << "(" << p.x << ", " << p.y << ")"; }

// A screen as selecting the graphics mode leaves it (colours 15, pen at the
// centre), with every pixel in `background`: a background other than 0 makes
// what is drawn in colour 0 visible.
std::unique_ptr<ScreenState> graphicsScreen(std::uint8_t background = 0);

// The pixels whose index is `colour`, row by row.
std::vector<Pixel> pixelsOfColour(const ScreenState& screen, std::uint8_t colour);

// The pixels whose index is not `background`, row by row.
std::vector<Pixel> changedPixels(const ScreenState& screen, std::uint8_t background);

// The number of the run-time error that `call` raises, 0 when it returns.
template <typename Call>
int raisedErrorOf(const Call& call) {
    try {
        call();
        return 0;
    } catch (const RaisedError& raised) {
        return raised.number;
    }
}

}  // namespace taxameter::testing
