/*
 * Copies a stored gift and its sender's details into the protobuf message field by field, casting
 * the numbers to the unsigned 32-bit type its setters are given.
 */
#include "server/rooms/GiftInfo.h"

#include "PB/message.pb.h"

#include <cstdint>

namespace server {

void GiftInfo::fill(msg_GiftInfo& shown, const Gifts::Received& gift) {
    shown.set_itemid(static_cast<std::uint32_t>(gift.itemId));
    shown.set_gifttime(static_cast<std::uint32_t>(gift.at));
    shown.set_playerid(static_cast<std::uint32_t>(gift.fromUid));
    shown.set_playername(gift.fromNickname);
    shown.set_playericonid(static_cast<std::uint32_t>(gift.fromFace));
    shown.set_playersex(static_cast<std::uint32_t>(gift.fromSex));
}

} // namespace server
