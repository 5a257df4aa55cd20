#pragma once

#include <cstdint>

// The header's `code`: one numbering for the request codes the client sets and the result codes
// the server answers with. A number has one name per meaning; where a request and its reply use
// the same number for the same thing (11, 12, 80, 81) the one name serves both.
namespace common::code {

constexpr std::uint16_t kNone = 0;
// Requests of the login server.
constexpr std::uint16_t kDeviceLogin = 0;
constexpr std::uint16_t kAccountLogin = 1;
// Replies without codes of their own (achievement rewards, video poker): 0 done, 1 refused.
constexpr std::uint16_t kRequestRefused = 1;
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
constexpr std::uint16_t kFreeChipsCollect = 12;
constexpr std::uint16_t kCapacityUpgraded = 13;
constexpr std::uint16_t kUpgradeFailed = 14;
constexpr std::uint16_t kUpgradeGoldShort = 15;
constexpr std::uint16_t kCapacityAtMaximum = 16;
// Requests to enter a room: from an invitation or a profile, and from the lobby's game list.
constexpr std::uint16_t kEnterRoomInvited = 18;
constexpr std::uint16_t kEnterRoomFromLobby = 19;
constexpr std::uint16_t kRoomEntered = 20;
constexpr std::uint16_t kRoomEntryFailed = 21;
constexpr std::uint16_t kRoomFull = 22;
constexpr std::uint16_t kRoomUnknown = 23;
constexpr std::uint16_t kGiftBought = 24;
constexpr std::uint16_t kGiftFailed = 25;
constexpr std::uint16_t kGiftHandedOver = 26;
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
constexpr std::uint16_t kBuyGoldShort = 42;
constexpr std::uint16_t kItemUnknown = 43;
constexpr std::uint16_t kPurchaseCredited = 44;
constexpr std::uint16_t kPurchaseRefused = 45;
// Answers to a roulette player's own bet, move and take-back; the refusals are the server's.
constexpr std::uint16_t kRouletteBetAccepted = 46;
constexpr std::uint16_t kRouletteBetRefused = 47;
constexpr std::uint16_t kRouletteMoveAccepted = 49;
constexpr std::uint16_t kRouletteMoveRefused = 50;
constexpr std::uint16_t kRouletteTakeBackAccepted = 51;
constexpr std::uint16_t kRouletteTakeBackRefused = 52;
// Baccarat bets, their withdrawal and their move to another area.
constexpr std::uint16_t kBaccaratBetAccepted = 53;
constexpr std::uint16_t kBaccaratBetRefused = 54;
constexpr std::uint16_t kBaccaratBetOverLimit = 55;
constexpr std::uint16_t kBaccaratUndoAccepted = 56;
constexpr std::uint16_t kBaccaratUndoRefused = 57;
constexpr std::uint16_t kBaccaratChangeAccepted = 58;
constexpr std::uint16_t kBaccaratChangeRefused = 59;
constexpr std::uint16_t kBaccaratChangeOverLimit = 60;
constexpr std::uint16_t kSlotsSpinRefused = 62;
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

} // namespace common::code
