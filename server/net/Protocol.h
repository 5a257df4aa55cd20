/*
 * Names the numbers that identify a message and its outcome in a packet header. A group and a
 * number within it make up a MessageId, matching the id1 and id2 of a Packet, while the result
 * codes go in its separate code field. Everything here is a compile-time constant, and nothing
 * checks that a code suits the message it travels with. The values are part of the wire format, so
 * changing one breaks any peer that still uses the old number.
 */
#pragma once

#include <cstdint>

// The message ids (group and message within the group) and the result codes of the header.
namespace server::protocol {

// Has the same fields as server::MessageId but is a type of its own; neither converts to the other
// by itself. The constants below fill it with braces, so a number that does not fit 16 bits fails
// to compile.
struct MessageId {
    std::uint16_t id1;
    std::uint16_t id2;
};

namespace group {
// These become id1, the upper half of packetKey(): group 8 with message 1 gives 8 * 65536 + 1 =
// 524289. Number 6 has no name here.
constexpr std::uint16_t kLogin = 1;
constexpr std::uint16_t kGate = 2;
constexpr std::uint16_t kGame = 3;
constexpr std::uint16_t kAccount = 4;
constexpr std::uint16_t kShop = 5;
constexpr std::uint16_t kRoom = 7;
// The first and last values mark an inclusive range, so kFirstGame and kVideoPoker are both 8 on
// purpose. A new group outside the games must stay clear of 8 to 12, or a range test would take it
// for a game.
constexpr std::uint16_t kFirstGame = 8; // the five games' own groups are 8 to 12
constexpr std::uint16_t kVideoPoker = 8;
constexpr std::uint16_t kLastGame = 12;
constexpr std::uint16_t kAchievement = 13;
constexpr std::uint16_t kWelfare = 14;
constexpr std::uint16_t kLeaderboard = 15;
constexpr std::uint16_t kFriend = 16;
constexpr std::uint16_t kInvite = 17;
} // namespace group

// Message numbers start again at 1 in each group: this one and kGateLogin differ only in the
// group, so a lookup needs both fields. Where a constant is named as the reply to another, its
// number is one higher.
constexpr MessageId kLoginRequest{group::kLogin, 1};
constexpr MessageId kLoginReply{group::kLogin, 2};

constexpr MessageId kGateLogin{group::kGate, 1};
constexpr MessageId kGateLoginReply{group::kGate, 2};
constexpr MessageId kHeartbeat{group::kGate, 3};
constexpr MessageId kHeartbeatReply{group::kGate, 4};

constexpr MessageId kFreeChips{group::kGame, 1};
constexpr MessageId kFreeChipsReply{group::kGame, 2};
constexpr MessageId kUpgradeCapacity{group::kGame, 3};
constexpr MessageId kUpgradeCapacityReply{group::kGame, 4};
constexpr MessageId kEnterRoom{group::kGame, 5};
constexpr MessageId kEnterRoomReply{group::kGame, 6};
constexpr MessageId kGiveGift{group::kGame, 7};
constexpr MessageId kGiveGiftReply{group::kGame, 8};

constexpr MessageId kBindAccount{group::kAccount, 1};
constexpr MessageId kBindAccountReply{group::kAccount, 2};
constexpr MessageId kUserInfo{group::kAccount, 3};
constexpr MessageId kUserInfoReply{group::kAccount, 4};
constexpr MessageId kSetUserInfo{group::kAccount, 5};
constexpr MessageId kSetUserInfoReply{group::kAccount, 6};
constexpr MessageId kLike{group::kAccount, 7};
constexpr MessageId kLikeReply{group::kAccount, 8};
// Has no request beside it, so it breaks the run of pairs in this group.
constexpr MessageId kAttributeUpdate{group::kAccount, 9};

constexpr MessageId kReceiptVerify{group::kShop, 1};
constexpr MessageId kReceiptVerifyReply{group::kShop, 2};
constexpr MessageId kBuy{group::kShop, 3};
constexpr MessageId kBuyReply{group::kShop, 4};
constexpr MessageId kInAppPurchase{group::kShop, 5};
constexpr MessageId kInAppPurchaseReply{group::kShop, 6};

// Entering a room spans two groups: kEnterRoom and its reply are in the game group, this one in
// the room group. code::kRoomEntered is a different thing, a plain result code of 20, so the
// qualifier matters.
constexpr MessageId kRoomEntered{group::kRoom, 1};
constexpr MessageId kPlayerJoin{group::kRoom, 2};
constexpr MessageId kPlayerLeave{group::kRoom, 3};
constexpr MessageId kRoomChat{group::kRoom, 4};
constexpr MessageId kRoomChatRelay{group::kRoom, 5};
constexpr MessageId kLeaveRoom{group::kRoom, 6};
constexpr MessageId kLeaveRoomReply{group::kRoom, 7};
constexpr MessageId kJackpotChange{group::kRoom, 8};

constexpr MessageId kVideoPokerDeal{group::kVideoPoker, 1};
constexpr MessageId kVideoPokerDealReply{group::kVideoPoker, 2};
constexpr MessageId kVideoPokerDraw{group::kVideoPoker, 3};
constexpr MessageId kVideoPokerDrawReply{group::kVideoPoker, 4};
constexpr MessageId kVideoPokerResult{group::kVideoPoker, 5};
constexpr MessageId kVideoPokerRoomInfo{group::kVideoPoker, 6};

constexpr MessageId kAchievementInfo{group::kAchievement, 1};
constexpr MessageId kAchievementInfoReply{group::kAchievement, 2};
constexpr MessageId kAchievementProgress{group::kAchievement, 3};
constexpr MessageId kAchievementReward{group::kAchievement, 4};
constexpr MessageId kAchievementRewardReply{group::kAchievement, 5};

// The info messages have no reply constant, which shifts the pairs after them: 3 and 4, then 6 and
// 7, 9 and 10, 12 and 13. Odd or even therefore does not tell a request from a reply.
constexpr MessageId kWelfareInfo{group::kWelfare, 1};
constexpr MessageId kMonthCardInfo{group::kWelfare, 2};
constexpr MessageId kMonthCardReward{group::kWelfare, 3};
constexpr MessageId kMonthCardRewardReply{group::kWelfare, 4};
constexpr MessageId kSignInInfo{group::kWelfare, 5};
constexpr MessageId kSignIn{group::kWelfare, 6};
constexpr MessageId kSignInReply{group::kWelfare, 7};
constexpr MessageId kBenefitInfo{group::kWelfare, 8};
constexpr MessageId kBenefit{group::kWelfare, 9};
constexpr MessageId kBenefitReply{group::kWelfare, 10};
constexpr MessageId kGoldenFingerInfo{group::kWelfare, 11};
constexpr MessageId kGoldenFinger{group::kWelfare, 12};
constexpr MessageId kGoldenFingerReply{group::kWelfare, 13};

// The qualifier is needed: the group number and this message share a name in different namespaces.
constexpr MessageId kLeaderboard{group::kLeaderboard, 1};
constexpr MessageId kLeaderboardReply{group::kLeaderboard, 2};

constexpr MessageId kFriendList{group::kFriend, 1};
constexpr MessageId kFriendListReply{group::kFriend, 2};
constexpr MessageId kAddFriend{group::kFriend, 3};
constexpr MessageId kAddFriendReply{group::kFriend, 4};
constexpr MessageId kAddFriendNotice{group::kFriend, 5};
constexpr MessageId kDeleteFriend{group::kFriend, 6};
constexpr MessageId kDeleteFriendReply{group::kFriend, 7};

constexpr MessageId kRoomInvite{group::kInvite, 1};
constexpr MessageId kRoomInviteReply{group::kInvite, 2};
constexpr MessageId kRoomInvited{group::kInvite, 3};

// Result codes carried in the header of replies and notices.
namespace code {
// Also the default of Packet::code, so a packet whose code was never set reads as this one.
constexpr std::uint16_t kNone = 0;
// Success has no single value: login uses 2, the gate 8 and other operations their own. A receiver
// has to compare with the code of the operation it asked for, not test for zero or a range.
constexpr std::uint16_t kLoginAccepted = 2;
constexpr std::uint16_t kLoginFailed = 3;
constexpr std::uint16_t kAccountUnknown = 4;
constexpr std::uint16_t kWrongPassword = 5;
constexpr std::uint16_t kVersionRefused = 6;
constexpr std::uint16_t kAccountDisabled = 7;
constexpr std::uint16_t kGateAccepted = 8;
constexpr std::uint16_t kGateRefused = 9;
constexpr std::uint16_t kKickedOut = 10;
constexpr std::uint16_t kFreeChipsState = 11;
constexpr std::uint16_t kFreeChipsCollected = 12;
constexpr std::uint16_t kCapacityUpgraded = 13;
constexpr std::uint16_t kUpgradeFailed = 14;
constexpr std::uint16_t kUpgradeGoldShort = 15;
constexpr std::uint16_t kCapacityAtMaximum = 16;
// The numbering has gaps, here from 17 to 19 and later from 46 to 69. A code must not be used as
// an index or assumed to follow the one before.
constexpr std::uint16_t kRoomEntered = 20;
constexpr std::uint16_t kRoomEntryFailed = 21;
constexpr std::uint16_t kRoomFull = 22;
constexpr std::uint16_t kRoomUnknown = 23;
constexpr std::uint16_t kGiftBought = 24;
constexpr std::uint16_t kGiftFailed = 25;
constexpr std::uint16_t kGiftReceived = 26;
constexpr std::uint16_t kAccountBound = 27;
constexpr std::uint16_t kBindFailed = 28;
constexpr std::uint16_t kDeviceAlreadyBound = 29;
constexpr std::uint16_t kAccountTaken = 30;
constexpr std::uint16_t kProfileSaved = 31;
constexpr std::uint16_t kProfileRefused = 32;
constexpr std::uint16_t kLikeAccepted = 33;
constexpr std::uint16_t kLikeRefused = 34;
constexpr std::uint16_t kReceiptAccepted = 36;
constexpr std::uint16_t kReceiptRefused = 37;
constexpr std::uint16_t kItemBought = 40;
constexpr std::uint16_t kBuyFailed = 41;
// Each operation has its own code for the same shortage: 42 here, 15 for the capacity upgrade.
constexpr std::uint16_t kBuyGoldShort = 42;
constexpr std::uint16_t kItemUnknown = 43;
constexpr std::uint16_t kPurchaseCredited = 44;
constexpr std::uint16_t kPurchaseRefused = 45;
constexpr std::uint16_t kMonthCardActive = 70;
constexpr std::uint16_t kMonthCardNone = 71;
constexpr std::uint16_t kMonthCardGiven = 72;
constexpr std::uint16_t kMonthCardRefused = 73;
constexpr std::uint16_t kSignInGiven = 74;
constexpr std::uint16_t kSignInRefused = 75;
constexpr std::uint16_t kBenefitGiven = 76;
constexpr std::uint16_t kBenefitRefused = 77;
constexpr std::uint16_t kGoldenFingerGiven = 78;
constexpr std::uint16_t kGoldenFingerRefused = 79;
constexpr std::uint16_t kFullFriendList = 80;
constexpr std::uint16_t kOnlineFriendList = 81;
constexpr std::uint16_t kFriendAdded = 82;
constexpr std::uint16_t kAddFriendFailed = 83;
constexpr std::uint16_t kAlreadyFriend = 84;
constexpr std::uint16_t kOwnFriendListFull = 85;
constexpr std::uint16_t kOtherFriendListFull = 86;
constexpr std::uint16_t kFriendRemoved = 87;
constexpr std::uint16_t kRemoveFriendFailed = 88;
constexpr std::uint16_t kInvitationSent = 89;
constexpr std::uint16_t kInvitationFailed = 90;
// Achievement rewards and video poker replies have no codes of their own: 0 is done, 1 refused.
constexpr std::uint16_t kRewardRefused = 1;
// The same value as kRewardRefused, so 1 can be read only together with the message ids, and one
// switch over codes cannot have both as cases.
constexpr std::uint16_t kVideoPokerRefused = 1;
} // namespace code

} // namespace server::protocol
