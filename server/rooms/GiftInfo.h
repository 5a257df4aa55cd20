#pragma once

#include "server/data/Gifts.h"

class msg_GiftInfo;

namespace server {

// A received gift as the player's card and the room's join notice show it.
class GiftInfo {
public:
    static void fill(msg_GiftInfo& shown, const Gifts::Received& gift);
};

} // namespace server
