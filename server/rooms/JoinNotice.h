#pragma once

#include "PB/message.pb.h"

#include <cstdint>

namespace server {

// The notice that someone sat down at a table. A player and a bot show the same things there:
// the face, the name, the chips and the level.
class JoinNotice {
public:
    template <class Someone>
    static msg_g2c_room_player_join of(std::int32_t uid, const Someone& someone, std::int32_t seat) {
        msg_g2c_room_player_join notice;
        notice.set_uid(uid);
        notice.set_sex(someone.sex);
        notice.set_face(someone.face);
        notice.set_nickname(someone.nickname);
        notice.set_chips(someone.chips);
        notice.set_seat(seat);
        notice.set_lv(someone.level);
        notice.set_exp(static_cast<std::int32_t>(someone.exp));
        return notice;
    }
};

} // namespace server
