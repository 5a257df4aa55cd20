/*
 * Lets a test play both sides of a video poker round: it presses the scene's buttons, sends the
 * server's answers as protobuf messages through the fake gate, and reads the outcome from the
 * scene's nodes. A test calls enter() first, since the scene and the cards' resting height come
 * from there, then usually dealAndSettle() and finishRound(). Time moves only when the host's
 * clock is advanced, so a check can be placed between an answer and the end of its animation.
 * Messages number the cards 0 to 4, the nodes and the query helpers 1 to 5.
 */
#pragma once

#include "ClientPackets.h"
#include "ClientResources.h"
#include "FakeGate.h"
#include "MessageBox.h"
#include "PB/message.pb.h"
#include "RoomSceneTest.h"
#include "core/Items.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "games/videopoker/SceneVideoPoker.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PreHandlers.h"
#include "room/Room.h"

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace videopoker_test {

using test_support::Packet;
using Cards = std::array<unsigned char, 5>;

// Suit in the high four bits, point in the low four, the form in which cards travel in the
// messages: S | A is 0x4E.
constexpr unsigned char D = 0x10, C = 0x20, H = 0x30, S = 0x40;
constexpr unsigned char J = 11, Q = 12, K = 13, A = 14;

// A video poker room of level 1 on the manual clock, its gate on the in-memory server; the
// local player sits in seat 2 of six.
class VideoPokerTest : public test_support::RoomSceneTest<SceneVideoPoker> {
protected:
    // finishRound() sends its result under this id, which makes it the local player's result and
    // not another seat's.
    static constexpr std::int32_t kOwnUid = 500;

    VideoPokerTest() : RoomSceneTest(kOwnUid) {
        seatInRoom(e_game_type_videopoker, 9);
        // The same level and experience that result() reports, so a round's result does not change
        // either of them.
        me->level = 4;
        me->exp = 10;
    }

    // Can be called again in one test: a scene that is still there is left first.
    void enter() {
        if (scene)
            leaveRoom();
        scene = SceneVideoPoker::create();
        // A failed ASSERT returns from enter() only, and the calling test carries on.
        ASSERT_TRUE(scene);
        host.run(scene);
        // Taken before a test can raise a card. Card 1 stands for the whole row, as raisedCards()
        // compares all five with this height.
        restingY = card(1)->getPositionY();
        // Drops the packets sent while entering, so a test's next look finds only what it caused
        // itself. The sounds are dropped below for the same reason.
        sent();
        host.audio().takeStarted();
    }

    void receive(std::uint16_t id1, std::uint16_t id2, std::uint16_t code, const google::protobuf::Message* body) {
        gate.send(id1, id2, code, body);
    }
    static msg_g2c_videopoker_player_deal_res cardsMessage(const std::map<unsigned, unsigned char>& cards) {
        msg_g2c_videopoker_player_deal_res message;
        // The key is the zero-based card index. A map lets a draw name only the replaced cards,
        // for example {{1, S | A}} for the second card.
        for (const auto& [index, card] : cards) {
            auto* info = message.add_cardsinfo();
            info->set_index(index);
            info->set_card(card);
        }
        return message;
    }
    // A code other than 0 still carries the cards, so a test can check that a refused deal ignores
    // them.
    void dealAnswer(const Cards& cards, std::uint16_t code = 0) {
        const auto message = cardsMessage({{0, cards[0]}, {1, cards[1]}, {2, cards[2]}, {3, cards[3]}, {4, cards[4]}});
        receive(ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DEAL_RES, code, &message);
    }
    void drawAnswer(const std::map<unsigned, unsigned char>& cards, std::uint16_t code = 0) {
        const auto deal = cardsMessage(cards);
        // The draw answer holds the same kind of card list as the deal answer, so the list is
        // built once and copied over.
        msg_g2c_videopoker_player_draw_res message;
        *message.mutable_cardsinfo() = deal.cardsinfo();
        receive(ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DRAW_RES, code, &message);
    }
    // Takes any player's id, so the results of other seats can be sent as well.
    void result(std::int32_t uid, std::uint32_t type, std::uint32_t win, std::uint64_t money) {
        msg_g2c_videopoker_player_result message;
        message.set_playerid(static_cast<std::uint32_t>(uid));
        message.set_resulttype(type);
        message.set_winbets(win);
        message.set_playermoney(money);
        message.set_playerlv(4);
        message.set_playerexp(10);
        receive(ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_RESULT, 0, &message);
    }
    // The base class has to be named: this overload hides its join, and an unqualified call would
    // find only the two-argument one.
    void join(std::int32_t uid, std::int32_t seat) { RoomSceneTest::join(uid, seat, {2, 5, 2500, 3, 40}); }

    // Deal pressed and answered, the flips done: the table waits for holds.
    void dealAndSettle(const Cards& cards) {
        tap("btnDeal");
        dealAnswer(cards);
        // One frame beyond the deal time, so that the clock is past the end of the flips and not
        // exactly on it.
        host.advance(SceneVideoPoker::kDealSeconds + kFrame);
    }
    // Draw pressed and answered with the new cards, then the local result once they rest.
    void finishRound(const std::map<unsigned, unsigned char>& drawn, std::uint32_t type, std::uint32_t win,
                     std::uint64_t money) {
        tap("btnDraw");
        drawAnswer(drawn);
        // Sent before the clock moves, so the scene receives the result while the drawn cards are
        // still to be shown; the second that follows covers both.
        result(kOwnUid, type, win, money);
        host.advance(1.0);
    }

    engine::Node* find(const std::string& path) const { return host.find(path); }
    // A missing node counts as hidden, so a false answer does not prove that the path exists.
    bool visible(const std::string& path) const {
        engine::Node* node = find(path);
        return node && node->isVisible();
    }
    std::string text(const std::string& path) const {
        const auto* label = dynamic_cast<engine::ui::Text*>(find(path));
        // The marker keeps a missing or non-text node apart from a label that is empty.
        return label ? label->getString() : "<none>";
    }
    std::string messageBox() const { return test_support::messageBoxText(host); }

    engine::Node* card(int n) const { return find("card_" + std::to_string(n)); }
    bool held(int n) const { return visible("card_" + std::to_string(n) + "/holdActive"); }
    std::vector<int> heldCards() const {
        std::vector<int> cards;
        for (int n = 1; n <= 5; ++n)
            if (held(n))
                cards.push_back(n);
        return cards;
    }
    // The cards lifted above the row, 1..5.
    std::vector<int> raisedCards() const {
        // The margin of one unit keeps rounding in the position from counting as a lift. Needs
        // enter() to have measured the resting height.
        std::vector<int> cards;
        for (int n = 1; n <= 5; ++n)
            if (card(n)->getPositionY() > restingY + 1)
                cards.push_back(n);
        return cards;
    }
    bool highlighted(int n) const {
        engine::Node* front = find("card_" + std::to_string(n) + "/cardFront");
        // The effect's tag depends on the card: 106 for card 1 up to 110 for card 5.
        engine::Node* effect = front ? front->getChildByTag(105 + n) : nullptr;
        return effect && effect->isVisible();
    }
    // Goes by the order of the scene's children, so a layer inserted ahead of the table or the
    // effects shifts the two helpers below.
    engine::Node* layer(int index) const { return scene->getChildren().at(index).get(); }
    engine::Node* tableLayer() const { return layer(0); }
    engine::Node* effectLayer() const { return layer(2); }
    bool effectShown(engine::Node* parent, int tag) const {
        engine::Node* effect = parent ? parent->getChildByTag(tag) : nullptr;
        return effect && effect->isVisible();
    }
    float restingY = 0;
};

} // namespace videopoker_test
