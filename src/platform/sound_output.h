#pragma once
// The speaker as the host reaches it.
// PROVISIONAL: the real interface lands with the tone service.
#include <cstdint>

namespace taxameter {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
};

}  // namespace taxameter
