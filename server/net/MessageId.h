#pragma once

#include "common/MessageIds.h"

#include <cstdint>

namespace server {

// One message of the catalogue: its group and its message within the group, as the header
// carries them.
struct MessageId {
    std::uint16_t id1;
    std::uint16_t id2;
};

} // namespace server
