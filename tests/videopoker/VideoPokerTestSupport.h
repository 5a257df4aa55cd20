#pragma once

#include "ClientPackets.h"
#include "ClientResources.h"
#include "FakeGate.h"
#include "MessageBox.h"
#include "PB/message.pb.h"
#include "SeatedPlayerTest.h"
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

constexpr unsigned char D = 0x10, C = 0x20, H = 0x30, S = 0x40;
constexpr unsigned char J = 11, Q = 12, K = 13, A = 14;

// A video poker room of level 1 on the manual clock, its gate on the in-memory server; the
// local player sits in seat 2 of six.
class VideoPokerTest : public test_support::SeatedPlayerTest {
protected:
    static constexpr std::int32_t kOwnUid = 500;

    VideoPokerTest() : SeatedPlayerTest(kOwnUid) {
        seatInRoom(e_game_type_videopoker, 9);
        me->level = 4;
        me->exp = 10;
    }

    // A room of the same kind registers under the same names, so the one before goes first.
    void enter() {
        if (scene) {
            host.run(engine::Scene::create());
            scene = nullptr;
            host.frame();
        }
        scene = SceneVideoPoker::create();
        ASSERT_TRUE(scene);
        host.run(scene);
        restingY = card(1)->getPositionY();
        sent();
        host.audio().takeStarted();
    }

    void receive(std::uint16_t id1, std::uint16_t id2, std::uint16_t code, const google::protobuf::Message* body) {
        gate.send(id1, id2, code, body);
    }
    static msg_g2c_videopoker_player_deal_res cardsMessage(const std::map<unsigned, unsigned char>& cards) {
        msg_g2c_videopoker_player_deal_res message;
        for (const auto& [index, card] : cards) {
            auto* info = message.add_cardsinfo();
            info->set_index(index);
            info->set_card(card);
        }
        return message;
    }
    void dealAnswer(const Cards& cards, std::uint16_t code = 0) {
        const auto message = cardsMessage({{0, cards[0]}, {1, cards[1]}, {2, cards[2]}, {3, cards[3]}, {4, cards[4]}});
        receive(ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DEAL_RES, code, &message);
    }
    void drawAnswer(const std::map<unsigned, unsigned char>& cards, std::uint16_t code = 0) {
        const auto deal = cardsMessage(cards);
        msg_g2c_videopoker_player_draw_res message;
        *message.mutable_cardsinfo() = deal.cardsinfo();
        receive(ID1_CG_VIDEOPOKER, ID2_G2C_VIDEOPOKER_PLAYER_DRAW_RES, code, &message);
    }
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
    void join(std::int32_t uid, std::int32_t seat) {
        msg_g2c_room_player_join message;
        message.set_uid(uid);
        message.set_sex(2);
        message.set_face(5);
        message.set_nickname("Player" + std::to_string(uid));
        message.set_chips(2500);
        message.set_seat(seat);
        message.set_lv(3);
        message.set_exp(40);
        receive(ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN, 0, &message);
    }

    // Deal pressed and answered, the flips done: the table waits for holds.
    void dealAndSettle(const Cards& cards) {
        tap("btnDeal");
        dealAnswer(cards);
        host.advance(SceneVideoPoker::kDealSeconds + kFrame);
    }
    // Draw pressed and answered with the new cards, then the local result once they rest.
    void finishRound(const std::map<unsigned, unsigned char>& drawn, std::uint32_t type, std::uint32_t win,
                     std::uint64_t money) {
        tap("btnDraw");
        drawAnswer(drawn);
        result(kOwnUid, type, win, money);
        host.advance(1.0);
    }

    std::vector<Packet> sent() { return gate.sent(); }
    std::vector<Packet> sent(std::uint16_t id1, std::uint16_t id2) { return gate.sent(id1, id2); }
    int sounds(const std::string& file) {
        int count = 0;
        for (const auto& sound : host.audio().takeStarted())
            count += sound.file == file;
        return count;
    }
    std::vector<std::string> soundFiles() {
        std::vector<std::string> files;
        for (const auto& sound : host.audio().takeStarted())
            files.push_back(sound.file);
        return files;
    }

    void tap(const std::string& path) { ASSERT_TRUE(host.tapPath(path)) << path; }
    engine::Node* find(const std::string& path) const { return host.find(path); }
    bool visible(const std::string& path) const {
        engine::Node* node = find(path);
        return node && node->isVisible();
    }
    std::string text(const std::string& path) const {
        const auto* label = dynamic_cast<engine::ui::Text*>(find(path));
        return label ? label->getString() : "<none>";
    }
    static std::string val(const char* key) { return Strings::instance().val(key); }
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
        std::vector<int> cards;
        for (int n = 1; n <= 5; ++n)
            if (card(n)->getPositionY() > restingY + 1)
                cards.push_back(n);
        return cards;
    }
    bool highlighted(int n) const {
        engine::Node* front = find("card_" + std::to_string(n) + "/cardFront");
        engine::Node* effect = front ? front->getChildByTag(105 + n) : nullptr;
        return effect && effect->isVisible();
    }
    engine::Node* layer(int index) const { return scene->getChildren().at(index).get(); }
    engine::Node* tableLayer() const { return layer(0); }
    engine::Node* effectLayer() const { return layer(2); }
    bool effectShown(engine::Node* parent, int tag) const {
        engine::Node* effect = parent ? parent->getChildByTag(tag) : nullptr;
        return effect && effect->isVisible();
    }

    engine::HeadlessHost host;
    test_support::ClientResources resources;
    test_support::FakeGate gate{host};
    engine::RefPtr<SceneVideoPoker> scene;
    float restingY = 0;
};

} // namespace videopoker_test
