// Sections: helpers · the table · session and player · shop and achievements · welfare ·
// friends and invitations.

#include "net/PreHandlers.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Config.h"
#include "core/Friend.h"
#include "core/Loading.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Welfare.h"
#include "lobby/SceneLogin.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "ui/MessageWindow.h"
#include "windows/ReceivedGiftWindow.h"
#include "windows/WelfareWindow.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// ---- helpers ----

const std::string& text(std::string_view key) { return Strings::instance().val(key); }

// Server ids are unsigned in some messages; an id compares by its 32 bits.
bool isMe(std::uint32_t playerId) { return playerId == static_cast<std::uint32_t>(me->uid); }

// Result codes of the notices below.

// A code without a text of its own shows the box with the empty text.
std::string_view addFriendFailure(std::uint16_t code) {
    // The codes are the server's reasons for refusing; 84, for example, gives
    // "friend_add_existed". The views point at string literals and so stay valid.
    switch (code) {
    case 83: return "friend_add_failed";
    case 84: return "friend_add_existed";
    case 85: return "friend_add_self_friends_limited";
    case 86: return "friend_add_other_friends_limited";
    default: return "";
    }
}

// One row of the table: the id pair, the body type read (null for the header only) and the
// pre-handler bound to it.
struct Entry {
    // The type stays null, so the handler runs without any body being parsed for it.
    Entry(std::uint16_t id1, std::uint16_t id2, void (*handler)(const tagNetPacketHead*))
        : id1(id1), id2(id2),
          handler([handler](const tagNetPacketHead* head, const google::protobuf::Message*) { handler(head); }) {}

    // For handlers that have nothing to do without a body: one that does not parse is passed over
    // silently. `Message` is deduced from the handler's signature, so a table row cannot name a
    // type that disagrees with its handler.
    template <class Message>
    Entry(std::uint16_t id1, std::uint16_t id2, void (*handler)(const tagNetPacketHead*, const Message&))
        : id1(id1), id2(id2), type(&Message::default_instance()),
          handler([handler](const tagNetPacketHead* head, const google::protobuf::Message* body) {
              if (body)
                  handler(head, static_cast<const Message&>(*body));
          }) {}

    // For handlers that must act on the header's code even when the body is missing or malformed,
    // as onAddFriend does to hide the loading display.
    template <class Message>
    Entry(std::uint16_t id1, std::uint16_t id2, void (*handler)(const tagNetPacketHead*, const Message*))
        : id1(id1), id2(id2), type(&Message::default_instance()),
          handler([handler](const tagNetPacketHead* head, const google::protobuf::Message* body) {
              // A null body stays null through the cast, and the handler has to test for it.
              handler(head, static_cast<const Message*>(body));
          }) {}

    std::uint16_t id1;
    std::uint16_t id2;
    const google::protobuf::Message* type = nullptr;
    // Has the same shape for all three constructors, so install() needs no distinction between
    // them.
    Net::BodyHandler handler;
};

} // namespace

// ---- the table ----

void PreHandlers::install() {
    // Built on the first call only. The handler's parameters choose the constructor of each row
    // and with it the body type.
    static const Entry entries[] = {
        {ID1_CL, ID2_L2C_LOGIN, onNothing},
        {ID1_CGA, ID2_GA2C_LOGIN, onGateLogin},
        {ID1_CGA, ID2_GA2C_HEART_BEAT, onNothing},
        {ID1_CG, ID2_G2C_GET_FREE_CHIPS, onNothing},
        {ID1_CG, ID2_G2C_UPGRADE_FREE_CHIPS_CAPACITY, onNothing},
        {ID1_CG, ID2_G2C_ENTRE_ROOM_RES, onNothing},
        {ID1_CG, ID2_G2C_GIVE_GIFT_RES, onGiftReceived},
        {ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT, onNothing},
        {ID1_CG_ACCOUNT, ID2_G2C_GET_USER_INFO, onUserInfo},
        {ID1_CG_ACCOUNT, ID2_G2C_SET_USER_INFO, onSetUserInfo},
        {ID1_CG_ACCOUNT, ID2_G2C_LIKE, onLike},
        {ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, onAttrUpdate},
        {ID1_CG_SHOP, ID2_G2C_RECHARGE_VERIFY, onNothing},
        {ID1_CG_SHOP, ID2_G2C_BUY, onNothing},
        {ID1_CG_SHOP, ID2_G2C_GOOGLE_IAB, onGoogleIab},
        {ID1_CG_MESSAGE, ID2_G2C_MESSAGE_SETTLE, onNothing},
        {ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN, onNothing},
        {ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_LEAVE, onNothing},
        {ID1_CG_ROOM, ID2_G2C_ROOM_CHAT, onNothing},
        {ID1_CG_ROOM, ID2_G2C_LEAVE_ROOM_RES, onNothing},
        {ID1_CG_ROOM, ID2_G2C_JACKPOT_CHANGE, onNothing},
        {ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DEAL_RES, onNothing},
        {ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DRAW_RES, onNothing},
        {ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_ROOMINFO, onNothing},
        {ID1_CG_ROULETTE, ID2_G2C_ROULETTE_ROOM_INFO, onNothing},
        {ID1_CG_ROULETTE, ID2_G2C_ROULETTE_BEGIN, onNothing},
        {ID1_CG_ROULETTE, ID2_G2C_ROULETTE_BET, onNothing},
        {ID1_CG_ROULETTE, ID2_G2C_ROULETTE_CHANGE_BET, onNothing},
        {ID1_CG_ROULETTE, ID2_G2C_ROULETTE_UNDO_BET, onNothing},
        {ID1_CG_ROULETTE, ID2_G2C_ROULETTE_BET_OVER, onNothing},
        {ID1_CG_ROULETTE, ID2_G2C_ROULETTE_ROLL, onNothing},
        {ID1_CG_BACCARAT, ID2_G2C_BACCARAT_ROOM_INFO, onNothing},
        {ID1_CG_BACCARAT, ID2_G2C_BACCRAT_BEGIN, onNothing},
        {ID1_CG_BACCARAT, ID2_G2C_BACCARAT_BET, onNothing},
        {ID1_CG_BACCARAT, ID2_G2C_BACCARAT_UNDO_BET, onNothing},
        {ID1_CG_BACCARAT, ID2_G2C_BACCARAT_CHENGE_BET, onNothing},
        {ID1_CG_BACCARAT, ID2_G2C_BACCARAT_READY, onNothing},
        {ID1_CG_BACCARAT, ID2_G2C_BACCARAT_RESULT, onNothing},
        {ID1_CG_SLOTS, ID2_G2C_SLOTS_ROOM_INFO, onNothing},
        {ID1_CG_SLOTS, ID2_G2C_SLOTS_RESULT, onNothing},
        {ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_ROOM_INFO, onNothing},
        {ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_BEGIN, onNothing},
        {ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_INPUT_BET, onNothing},
        {ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_BET, onNothing},
        {ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_CANBET_NOTIFY, onNothing},
        {ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_READY, onNothing},
        {ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_RESULT, onNothing},
        {ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_NEXT_CARD, onNothing},
        {ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO, onAchievementInfo},
        {ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_INFO_UPDATE, onAchievementInfoUpdate},
        {ID1_CG_ACHIEVEMENT, ID2_G2C_ACHIEVEMENT_GET_REWARD, onAchievementGetReward},
        {ID1_CG_WELFARE, ID2_G2C_MONTHCARD_INFO, onMonthCardInfo},
        {ID1_CG_WELFARE, ID2_G2C_MONTHCARD_GET_REWARD, onMonthCardGetReward},
        {ID1_CG_WELFARE, ID2_G2C_SIGNIN_INFO, onSignInInfo},
        {ID1_CG_WELFARE, ID2_G2C_SIGNIN_RES, onSignInRes},
        {ID1_CG_WELFARE, ID2_G2C_BENEFIT_INFO, onBenefit},
        {ID1_CG_WELFARE, ID2_G2C_BENEFIT_GET, onBenefit},
        {ID1_CG_WELFARE, ID2_G2C_GOLDENFINGER_INFO, onGoldenFinger},
        {ID1_CG_WELFARE, ID2_G2C_GOLDENFINGER_GET, onGoldenFinger},
        {ID1_CW, ID2_W2C_LEADERBOARD_RSP, onNothing},
        {ID1_CW_FRIEND, ID2_W2C_GET_FRIEND_LIST, onFriendList},
        {ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND, onAddFriend},
        {ID1_CW_FRIEND, ID2_W2C_ADD_FRIEND_NOTIFY, onAddFriendNotify},
        {ID1_CW_FRIEND, ID2_W2C_DEL_FRIEND, onDelFriend},
        {ID1_CW_ROOM, ID2_W2C_ROOM_INVITE, onRoomInvite},
        {ID1_CW_ROOM, ID2_W2C_ROOM_INVITED, onRoomInvited},
    };
    // Adding or removing a row means changing kCount too. The check counts rows, not distinct id
    // pairs: a pair listed twice would compile, and the later row would replace the earlier.
    static_assert(std::size(entries) == kCount);
    // Net keeps its own copy of each handler, and installing again merely replaces them with equal
    // ones.
    for (const Entry& entry : entries)
        Net::instance().setPreHandler(entry.id1, entry.id2, entry.type, entry.handler);
}

// Lists an id pair that needs no shared work. No body is parsed for it, and the handlers
// registered for the pair run as usual.
void PreHandlers::onNothing(const tagNetPacketHead*) {}

// ---- session and player ----

void PreHandlers::onGateLogin(const tagNetPacketHead* head) {
    // The login scene itself reads the other codes of the gate's reply.
    if (head->code == common::code::kKickedOut)
        SceneLogin::show(e_login_reason_kick_out);
}

void PreHandlers::onGiftReceived(const tagNetPacketHead* head, const msg_g2c_give_gift_res& gift) {
    // Any other code leaves the player data alone; telling the user about it is up to the
    // registered handlers.
    if (head->code != common::code::kGiftHandedOver)
        return;
    // A gift that names no receiver passes and is taken as this player's; only one that names
    // somebody else is ignored.
    if (gift.has_topid() && !isMe(gift.topid()))
        return;
    ReceivedGiftWindow::show();
    // Handlers registered for the same packet run after this one, so by then the gift has been
    // handed to `me`.
    me->addGift(gift);
}

void PreHandlers::onUserInfo(const tagNetPacketHead* head, const msg_user_info& info) {
    // Data about another player must not overwrite `me`; it is left to the registered handlers.
    if (info.uid() != me->uid)
        return;
    me->update(info);
}

void PreHandlers::onSetUserInfo(const tagNetPacketHead* head, const msg_g2c_set_user_info& profile) {
    // Applied whenever the body parses; the header's code is not consulted.
    me->updateProfile(profile);
}

void PreHandlers::onLike(const tagNetPacketHead* head) {
    // The two codes exclude each other, and any further code shows no message.
    if (head->code == common::code::kLikeAccepted)
        MessageWindow::showKey("ui_like_success");
    if (head->code == common::code::kLikeRefused)
        MessageWindow::showKey("ui_like_failed");
}

void PreHandlers::onAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update) {
    // Ignores changes to other players, which would otherwise overwrite this player's own
    // attributes.
    if (!isMe(update.playerid()))
        return;
    // Must come before the reminder, which compares the chips now stored in `me` with its limit.
    me->setAttr(update.attr(), update.value());
    // Other attributes cannot bring the player down to the chip limit, so they never lead to the
    // reminder.
    if (update.attr() == e_attr::chip)
        remindBenefit();
}

void PreHandlers::remindBenefit() {
    // Both conditions are needed: a benefit to take, and chips at or below the limit. Having
    // exactly kBenefitReminderChips still brings the reminder; one chip more does not.
    if (!Welfare::instance().benefitAvailable() || me->chips > kBenefitReminderChips)
        return;
    // Asked as a question because OK leads to the welfare window, where the benefit is taken.
    MessageWindow::showKey("welfare_benefit_remind", [](bool ok) {
        if (ok)
            WelfareWindow::show();
    });
}

// ---- shop and achievements ----

void PreHandlers::onGoogleIab(const tagNetPacketHead* head) {
    // Only announces the outcome and changes no player data; a code other than these two stays
    // silent.
    if (head->code == common::code::kPurchaseCredited)
        MessageWindow::showKey("shop_recharge_success");
    if (head->code == common::code::kPurchaseRefused)
        MessageWindow::showKey("shop_recharge_failed");
}

void PreHandlers::onAchievementInfo(const tagNetPacketHead* head, const msg_g2c_achievement_infos& infos) {
    // The list is stored in `me`, so one that belongs to another player is dropped.
    if (!isMe(infos.playerid()))
        return;
    me->setAchievements(infos);
}

void PreHandlers::onAchievementInfoUpdate(const tagNetPacketHead* head, const msg_g2c_achievement_info_update& update) {
    me->updateAchievements(update);
}

void PreHandlers::onAchievementGetReward(const tagNetPacketHead* head, const msg_g2c_achievement_getreward& reward) {
    // The reward reply goes through an overload of the same method as the update above, so both
    // change the one set of achievements held by `me`.
    me->updateAchievements(reward);
}

// ---- welfare ----

void PreHandlers::onMonthCardInfo(const tagNetPacketHead* head, const msg_g2c_monthcard_info* info) {
    // The code is read before the body, which is why the handler takes a pointer: a reply without
    // an active card clears the card even if its body does not parse.
    if (head->code != common::code::kMonthCardActive) {
        Welfare::instance().setNoMonthCard();
        return;
    }
    // An active card whose body does not parse leaves the stored state as it was.
    if (info)
        Welfare::instance().setMonthCard(*info);
}

void PreHandlers::onMonthCardGetReward(const tagNetPacketHead* head, const msg_g2c_monthcard_get_reward& reward) {
    // Both message types encode the same single field.
    Welfare::instance().takeMonthCardReward(reward.type());
}

void PreHandlers::onSignInInfo(const tagNetPacketHead* head, const msg_g2c_signin_info& info) {
    Welfare::instance().setSignIn(info);
}

void PreHandlers::onSignInRes(const tagNetPacketHead* head) {
    // The reply is read by its header only, so the code alone decides whether the sign-in counts
    // as taken.
    if (head->code == common::code::kSignInGiven)
        Welfare::instance().takeSignIn();
}

// Serves two id pairs, the benefit query and the taking of it: both replies are read as the same
// message, so either one refreshes the stored state.
void PreHandlers::onBenefit(const tagNetPacketHead* head, const msg_g2c_benefit_info& info) {
    Welfare::instance().setBenefit(info);
}

// Shared by the query and the get reply in the same way as onBenefit.
void PreHandlers::onGoldenFinger(const tagNetPacketHead* head, const msg_g2c_goldenfinger_info& info) {
    Welfare::instance().setGoldenFinger(info);
}

// ---- friends and invitations ----

void PreHandlers::onFriendList(const tagNetPacketHead* head, const msg_w2c_get_friend_list& list) {
    // One id pair carries two kinds of list, and the code tells them apart. Mixing them up would
    // put the online friends in place of the full list. Other codes change nothing.
    if (head->code == common::code::kFullFriendList)
        Friend::instance().replaceFriends(list);
    if (head->code == common::code::kOnlineFriendList)
        Friend::instance().setOnlineFriends(list);
}

void PreHandlers::onAddFriend(const tagNetPacketHead* head, const msg_friend* added) {
    // Comes before the code is looked at, so that a refusal takes the loading display away as
    // well.
    Loading::hide(nullptr);
    if (head->code != common::code::kFriendAdded) {
        MessageWindow::showKey(addFriendFailure(head->code));
        return;
    }
    MessageWindow::showKey("friend_add_success");
    // The success text depends on the code alone; a body that does not parse only means that the
    // friend is not added to the local list.
    if (added)
        Friend::instance().addFriend(*added);
}

void PreHandlers::onAddFriendNotify(const tagNetPacketHead* head, const msg_w2c_add_friend_notify& notice) {
    // Someone already in the list needs no question, as accepting would only send a request for an
    // existing friend.
    if (Friend::instance().hasFirend(notice.uid()))
        return;
    const std::string question = text("common_player") + " " + notice.nickname() + " " + text("friend_add_notify");
    // The answer comes after the packet is gone, and `notice` with it, so the uid is copied into
    // the callback.
    MessageWindow::show(question, [uid = notice.uid()](bool accepted) {
        if (!accepted)
            return;
        msg_c2w_add_friend request;
        request.set_uid(uid);
        // The request may live on the stack because send() serialises it before returning. If the
        // gate has closed by the time the player answers, it is dropped silently.
        Net::instance().send(ID1_CW_FRIEND, ID2_C2W_ADD_FRIEND, 0, &request);
    });
}

void PreHandlers::onDelFriend(const tagNetPacketHead* head, const msg_w2c_del_friend* removed) {
    // On a failure the local list stays as it is, so the friend remains visible.
    if (head->code != common::code::kFriendRemoved) {
        MessageWindow::showKey("friend_del_failed");
        return;
    }
    MessageWindow::showKey("friend_del_success");
    // The friend to drop is named only in the body, so without one the list is left unchanged.
    if (removed)
        Friend::instance().delFriend(removed->uid());
}

void PreHandlers::onRoomInvite(const tagNetPacketHead* head) {
    Loading::hide(nullptr);
    // Every code other than kInvitationSent counts as a failure.
    MessageWindow::showKey(head->code == common::code::kInvitationSent ? "room_invite_success" : "room_invite_failed");
}

void PreHandlers::onRoomInvited(const tagNetPacketHead* head, const msg_w2c_room_invited& invitation) {
    // A player already in a room is not disturbed, and room id 0 names no room to enter.
    if (me->inRoom() || invitation.roomid() == 0)
        return;
    // Joined without spaces, unlike the friend question above, so any spacing has to come from the
    // texts themselves.
    const std::string question = text("common_player") + invitation.playername() + text("room_invite_game");
    // The whole invitation is copied, because the parsed message is freed with its packet while
    // the box may stay open much longer.
    MessageWindow::show(question, [invitation = invitation](bool accepted) {
        if (!accepted)
            return;
        const auto minBet =
            Config::instance().roomMinBet(invitation.game(), invitation.roomsubtype(), invitation.roomlv());
        // Checked when the player accepts, against the chips held at that moment. Having exactly
        // the minimum is enough: with a minimum of 500, 500 chips pass and 499 bring the notice.
        if (me->chips < minBet) {
            MessageWindow::showKey("room_enter_chips_insufficient");
            return;
        }
        // The four fields are passed on unchanged, so that the request names the very room of the
        // invitation; the code marks the entry as an invited one.
        msg_c2g_enter_room_req request;
        request.set_game(invitation.game());
        request.set_roomsubtype(invitation.roomsubtype());
        request.set_roomlv(invitation.roomlv());
        request.set_roomid(invitation.roomid());
        Net::instance().send(ID1_CG, ID2_C2G_ENTER_ROOM_REQ, common::code::kEnterRoomInvited, &request);
    });
}
