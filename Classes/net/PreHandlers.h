#pragma once

#include "PB/message.pb.h"

#include <cstddef>
#include <cstdint>

struct tagNetPacketHead;

// The built-in pre-handlers of the message catalogue. Net runs the one of a packet's id pair
// before any screen's handler, so the process-wide models (me, Friend, Welfare) are current
// whatever screen is open, and replies that no screen owns (kick-out, likes, top-ups, friend
// and room notices, the benefit reminder) reach the player. Most do nothing: their pairs are
// listed so that every server message has its place in the catalogue. One that reads the body
// takes the message Net has parsed for the packet's handlers as well: by reference when a body
// that does not parse leaves it nothing to do, by pointer (null then) when it acts on the code
// whatever the body.
class PreHandlers {
public:
    static constexpr std::size_t kCount = 66;
    // A chip balance at or below this, with the daily benefit still open, brings the reminder.
    static constexpr std::int64_t kBenefitReminderChips = 9999;

    // Puts every pre-handler into Net's table; installing again changes nothing.
    static void install();

private:
    static void onNothing(const tagNetPacketHead* head);
    static void onGateLogin(const tagNetPacketHead* head);
    static void onGiftReceived(const tagNetPacketHead* head, const msg_g2c_give_gift_res& gift);
    static void onUserInfo(const tagNetPacketHead* head, const msg_user_info& info);
    static void onSetUserInfo(const tagNetPacketHead* head, const msg_g2c_set_user_info& profile);
    static void onLike(const tagNetPacketHead* head);
    static void onAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update);
    static void onGoogleIab(const tagNetPacketHead* head);
    static void onAchievementInfo(const tagNetPacketHead* head, const msg_g2c_achievement_infos& infos);
    static void onAchievementInfoUpdate(const tagNetPacketHead* head, const msg_g2c_achievement_info_update& update);
    static void onAchievementGetReward(const tagNetPacketHead* head, const msg_g2c_achievement_getreward& reward);
    static void onMonthCardInfo(const tagNetPacketHead* head, const msg_g2c_monthcard_info* info);
    static void onMonthCardGetReward(const tagNetPacketHead* head, const msg_g2c_monthcard_get_reward& reward);
    static void onSignInInfo(const tagNetPacketHead* head, const msg_g2c_signin_info& info);
    static void onSignInRes(const tagNetPacketHead* head);
    static void onBenefit(const tagNetPacketHead* head, const msg_g2c_benefit_info& info);
    static void onGoldenFinger(const tagNetPacketHead* head, const msg_g2c_goldenfinger_info& info);
    static void onFriendList(const tagNetPacketHead* head, const msg_w2c_get_friend_list& list);
    static void onAddFriend(const tagNetPacketHead* head, const msg_friend* added);
    static void onAddFriendNotify(const tagNetPacketHead* head, const msg_w2c_add_friend_notify& notice);
    static void onDelFriend(const tagNetPacketHead* head, const msg_w2c_del_friend* removed);
    static void onRoomInvite(const tagNetPacketHead* head);
    static void onRoomInvited(const tagNetPacketHead* head, const msg_w2c_room_invited& invitation);

    static void remindBenefit();
};
