/*
 * Gives the tests of the baccarat scene a fixture that plays both the server and the player's
 * finger. A test enters the room first, because the helpers for touches, stacks and views read the
 * scene. It then sends server messages through the gate, drags chips with touches on the headless
 * host, and looks at the packets the client sent and at what the scene shows. The client's
 * requests get no reply until a test calls one of the answer helpers; bet() alone does both
 * halves.
 */
#pragma once

#include "ClientPackets.h"
#include "ClientResources.h"
#include "FakeGate.h"
#include "PB/message.pb.h"
#include "RoomSceneTest.h"
#include "common/ResultCodes.h"
#include "core/Items.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "games/baccarat/SceneBaccarat.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"
#include "room/Room.h"

#include "engine/2d/Sprite.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace baccarat_test {

using test_support::Packet;
using Logic = BaccaratLogic;
using Cards = std::vector<unsigned char>;

constexpr unsigned char D = 0x10, C = 0x20, H = 0x30, S = 0x40;
constexpr unsigned char K = 13, A = 14;

// A baccarat room of level 1 on the manual clock, its gate on the in-memory server; the local
// player sits in seat 2 of six with 100000 chips.
class BaccaratTest : public test_support::RoomSceneTest<SceneBaccarat> {
protected:
    // Static, because it is passed to the base constructor before the members of this class exist.
    static constexpr std::int32_t kOwnUid = 500;

    BaccaratTest() : RoomSceneTest(kOwnUid) {
        seatInRoom(e_game_type_baccarat, 9);
        me->level = 4;
        me->exp = 10;
    }

    void enter() {
        // Lets a test enter again: the old room is left before a new scene replaces it.
        if (scene)
            leaveRoom();
        scene = SceneBaccarat::create();
        ASSERT_TRUE(scene);
        host.run(scene);
        // The packets and sounds of entering are taken and dropped, so later checks see only what
        // the test itself causes.
        sent();
        host.audio().takeStarted();
    }
    // Entered, with a room state in betting.
    void enterBetting(std::uint32_t seconds = 60) {
        enter();
        roomInfo(E_BACCARAT_STATE_BETTING, seconds, 200);
    }

    void receive(std::uint16_t id1, std::uint16_t id2, std::uint16_t code, const google::protobuf::Message* body) {
        gate.send(id1, id2, code, body);
    }
    void baccarat(std::uint16_t id2, std::uint16_t code, const google::protobuf::Message& body) {
        receive(ID1_CG_BACCARAT, id2, code, &body);
    }
    // Returns the message it sent, so a test can compare the scene with the very values the server
    // gave. Empty lists leave the repeated fields empty.
    msg_g2c_baccarat_room_info roomInfo(E_BACCARAT_STATE state, std::uint32_t seconds, std::uint32_t left,
                                        const std::vector<E_BACCARAT_BET_POS>& history = {},
                                        const std::vector<msg_player_bet_info>& bets = {}) {
        msg_g2c_baccarat_room_info info;
        info.set_state(state);
        info.set_time_left(seconds);
        info.set_left_pokernum(left);
        for (E_BACCARAT_BET_POS win : history)
            info.add_historywinpos(win);
        for (const msg_player_bet_info& bet : bets)
            *info.add_playerbetinfos() = bet;
        baccarat(ID2_G2C_BACCARAT_ROOM_INFO, 0, info);
        return info;
    }
    void begin(std::optional<unsigned char> firstCard = std::nullopt) {
        msg_g2c_baccarat_begin message;
        message.set_lastpos(E_BACCARAT_BET_POS_NONE);
        message.set_left_pokernum(200);
        // Without a card the field stays unset, which differs from a card with the value 0.
        if (firstCard)
            message.set_firstcard(*firstCard);
        baccarat(ID2_G2C_BACCRAT_BEGIN, 0, message);
    }
    // Plays the server's reply for the given seat, so it can also bet for other players. Pass
    // another code to play a refusal.
    void betAnswer(std::int32_t seat, int area, std::uint64_t amount,
                   std::uint16_t code = common::code::kBaccaratBetAccepted) {
        msg_g2c_baccarat_bet message;
        message.set_seatid(static_cast<std::uint32_t>(seat));
        message.mutable_betinfo()->set_betpos(static_cast<E_BACCARAT_BET_POS>(area));
        message.mutable_betinfo()->set_bets(amount);
        baccarat(ID2_G2C_BACCARAT_BET, code, message);
    }
    // The message names only the seat and the area; no amount goes with an undo.
    void undoAnswer(std::int32_t seat, int area, std::uint16_t code = common::code::kBaccaratUndoAccepted) {
        msg_g2c_baccarat_undo_bet message;
        message.set_seatid(static_cast<std::uint32_t>(seat));
        message.set_betpos(static_cast<E_BACCARAT_BET_POS>(area));
        baccarat(ID2_G2C_BACCARAT_UNDO_BET, code, message);
    }
    void changeAnswer(std::int32_t seat, int from, int to, std::uint16_t code = common::code::kBaccaratChangeAccepted) {
        msg_g2c_baccarat_change_bet message;
        message.set_seatid(static_cast<std::uint32_t>(seat));
        message.set_frompos(static_cast<E_BACCARAT_BET_POS>(from));
        message.set_topos(static_cast<E_BACCARAT_BET_POS>(to));
        baccarat(ID2_G2C_BACCARAT_CHENGE_BET, code, message);
    }
    void readyAnswer(std::int32_t seat) {
        msg_g2c_baccarat_ready message;
        message.set_seatid(static_cast<std::uint32_t>(seat));
        baccarat(ID2_G2C_BACCARAT_READY, 0, message);
    }
    void result(int win, const Cards& player, const Cards& banker) {
        msg_g2c_baccarat_result message;
        message.set_winpos(static_cast<E_BACCARAT_BET_POS>(win));
        // The message holds one list for both hands, each card tagged with its side. Cards go out
        // alternately, player first, and a hand that has run out is skipped: two cards against
        // three give P1, B1, P2, B2, B3.
        for (std::size_t i = 0; i < std::max(player.size(), banker.size()); ++i) {
            for (const auto& [pos, hand] :
                 {std::pair{E_BACCARAT_BET_POS_PLAYER, &player}, std::pair{E_BACCARAT_BET_POS_BANKER, &banker}}) {
                if (i >= hand->size())
                    continue;
                auto* card = message.add_cards();
                card->set_pos(pos);
                card->set_card((*hand)[i]);
            }
        }
        baccarat(ID2_G2C_BACCARAT_RESULT, 0, message);
    }
    // This join hides the one in the base class, so the call has to name RoomSceneTest to reach
    // it.
    void join(std::int32_t uid, std::int32_t seat) { RoomSceneTest::join(uid, seat, {2, 5, 25000, 3, 40}); }
    // The balance arrives as an account update, not as a baccarat message, so it changes
    // independently of the bets.
    void ownChips(std::int64_t chips) {
        msg_g2c_attr_update update;
        update.set_playerid(static_cast<std::uint32_t>(kOwnUid));
        update.set_attr(chip);
        update.set_value(chips);
        receive(ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, 0, &update);
    }

    // Touch gestures in design points: a drag from a selector chip or stack to a point.
    void drag(const engine::Vec2& from, const engine::Vec2& to) {
        host.touchBegan(from);
        host.frame();
        // Four equal steps with a frame after each, so the scene handles the drag as movement and
        // not as one jump: from x = 100 to x = 300 the finger passes 150, 200 and 250.
        for (int step = 1; step <= 4; ++step) {
            host.touchMoved(from + (to - from) * (step / 4.0f));
            host.frame();
        }
        host.touchEnded(to);
        host.frame();
    }
    engine::Vec2 selector(int index) const {
        return scene->getSelectorChips()[static_cast<std::size_t>(index)]->getPosition();
    }
    // A point that the drop offset lands in the middle of the area.
    engine::Vec2 dropOn(int area) const {
        const engine::Rect rect = scene->areaRect(area);
        // The touch point lies 42 below the middle of the area, which the drop offset makes up
        // for: an area with its middle at y = 150 is touched at y = 108.
        return {rect.getMidX(), rect.getMidY() - 42};
    }
    engine::Vec2 stackAt(std::int32_t uid, int area) const {
        const auto* stack = scene->findStack(uid, area);
        // Without a stack the answer is a point far outside the screen, so a comparison with a
        // real place fails instead of crashing on null.
        return stack ? stack->sprite->getPosition() : engine::Vec2(-1000, -1000);
    }
    // Drags selector chip `index` onto `area` and answers the bet as accepted.
    void bet(int index, int area) {
        drag(selector(index), dropOn(area));
        const auto bets = sent(ID1_CG_BACCARAT, ID2_C2G_BACCARAT_BET);
        ASSERT_EQ(bets.size(), 1u);
        betAnswer(kOwnSeat, area, bets[0].as<msg_betinfo>().bets());
    }
    std::int64_t stackValue(std::int32_t uid, int area) const {
        const auto* stack = scene->findStack(uid, area);
        // -1 tells a missing stack from one whose value is 0.
        return stack ? stack->value : -1;
    }

    bool visible(const std::string& path) const {
        engine::Node* node = host.find(path);
        // A node that does not exist counts as not visible, so a false answer does not prove that
        // the path is right.
        return node && node->isVisible();
    }
    std::string text(const std::string& path) const {
        const auto* label = dynamic_cast<engine::ui::Text*>(host.find(path));
        return label ? label->getString() : "<none>";
    }
    // The first seat view is taken as the local player's, whatever seat number that player has;
    // the list must not be empty.
    PlayerView* ownView() const { return scene->getSeatViews().front(); }
    PlayerView* viewOfSeat(std::int32_t seat) const { return scene->getPlayerViewBySeat(seat); }
};

} // namespace baccarat_test
