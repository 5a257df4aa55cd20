#pragma once

#include <cstddef>
#include <cstdint>

struct tagNetPacketHead;

// The built-in pre-handlers of the message catalogue. Net runs the one of a packet's id pair
// before any screen's handler, so the process-wide models (me, Friend, Welfare) are current
// whatever screen is open, and replies that no screen owns (kick-out, likes, top-ups, friend
// and room notices, the benefit reminder) reach the player. Most do nothing: their pairs are
// listed so that every server message has its place in the catalogue.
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
    static void onGiftReceived(const tagNetPacketHead* head);
    static void onUserInfo(const tagNetPacketHead* head);
    static void onSetUserInfo(const tagNetPacketHead* head);
    static void onLike(const tagNetPacketHead* head);
    static void onAttrUpdate(const tagNetPacketHead* head);
    static void onGoogleIab(const tagNetPacketHead* head);
    static void onAchievementInfo(const tagNetPacketHead* head);
    static void onAchievementInfoUpdate(const tagNetPacketHead* head);
    static void onAchievementGetReward(const tagNetPacketHead* head);
    static void onMonthCardInfo(const tagNetPacketHead* head);
    static void onMonthCardGetReward(const tagNetPacketHead* head);
    static void onSignInInfo(const tagNetPacketHead* head);
    static void onSignInRes(const tagNetPacketHead* head);
    static void onBenefit(const tagNetPacketHead* head);
    static void onGoldenFinger(const tagNetPacketHead* head);
    static void onFriendList(const tagNetPacketHead* head);
    static void onAddFriend(const tagNetPacketHead* head);
    static void onAddFriendNotify(const tagNetPacketHead* head);
    static void onDelFriend(const tagNetPacketHead* head);
    static void onRoomInvite(const tagNetPacketHead* head);
    static void onRoomInvited(const tagNetPacketHead* head);

    static void remindBenefit();
};
