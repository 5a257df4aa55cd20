#pragma once

#include "PB/message.pb.h"
#include "core/BagGiftItem.h"
#include "core/UserAchievement.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// One player's record: the local player's (`me`), or another player's in the profile windows.
// Server messages fill it; screens only read it.
class UserInfo : public engine::Ref {
public:
    // Newest first; older gifts fall off the end.
    static constexpr std::size_t kMaxGifts = 20;

    static engine::RefPtr<UserInfo> create();

    // Every number 0, every text empty, no seat, no gifts and no achievements.
    void reset();
    // The whole record from the server's profile; what the message lacks stays reset.
    void update(const msg_user_info& info);
    // The fields that the message carries; the others keep their values.
    void updateProfile(const msg_g2c_set_user_info& profile);
    // A value too wide for a 32-bit field keeps its low 32 bits.
    void setAttr(e_attr attr, std::int64_t value);

    void enterRoom(const msg_c2g_enter_room_rsp& room);
    void leaveRoom();
    bool inRoom() const { return roomId != 0; }

    void addGift(const msg_g2c_give_gift_res& gift, std::time_t now = std::time(nullptr));
    // Only the newest gift counts: an older one never shows once a newer one has expired.
    bool getLastGift(std::int32_t& giftId, std::int32_t& secondsLeft, std::time_t now = std::time(nullptr)) const;

    void setAchievements(const msg_g2c_achievement_infos& infos);
    void updateAchievements(const msg_g2c_achievement_info_update& update);
    void updateAchievements(const msg_g2c_achievement_getreward& reward);
    bool getAchievement(std::int32_t type, std::int32_t subType, UserAchievement& out) const;

    std::int32_t uid = 0;
    std::int8_t face = 0;
    std::string nickname;
    // 1 male, anything else female.
    std::int8_t sex = 0;
    std::string birthday;
    std::string city;
    std::int32_t level = 0;
    // Experience within the level.
    std::int64_t exp = 0;
    std::int32_t gold = 0;
    std::int64_t chips = 0;
    std::int32_t like = 0;
    std::int32_t vipExp = 0;
    std::int32_t vipLevel = 0;
    // Seconds until this player may be liked again.
    std::int32_t likeTime = 0;
    std::int32_t title = 0;
    std::string signature;
    // The room the player sits in; game and room id 0, seat -1 when in none.
    std::int32_t game = 0;
    std::int32_t roomSubType = 0;
    std::int32_t roomLevel = 0;
    std::int32_t roomId = 0;
    std::int32_t seatId = -1;
    // At most kMaxGifts, newest first.
    std::vector<BagGiftItem> gifts;
    std::vector<UserAchievement> achievements;

private:
    UserInfo() = default;
};

// The local player, created when the library is loaded and never destroyed; a lost gate
// connection resets it.
extern UserInfo* const me;
