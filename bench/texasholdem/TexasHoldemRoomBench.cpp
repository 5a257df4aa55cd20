// One frame of the Hold'em room with all six seats taken, in the middle of a hand: the flop on
// the table, the local player's turn with its menu and seat timer, the other seats' cards and
// bets. "draw" adds drawing the frame in software, as the headless program does.

#include "PB/message.pb.h"
#include "core/LocalLabelReader.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "games/texasholdem/SceneTexasHoldem.h"
#include "net/MessageIds.h"

#include "engine/io/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// A packet as the network hands it over: the header, the body right behind it.
class Packet {
public:
    Packet(std::uint16_t id1, std::uint16_t id2, const google::protobuf::Message& body) {
        const std::string bytes = body.SerializePartialAsString();
        const tagNetPacketHead head{id1, id2, 0, static_cast<std::uint16_t>(bytes.size())};
        _bytes.resize(sizeof head + bytes.size());
        std::memcpy(_bytes.data(), &head, sizeof head);
        std::memcpy(_bytes.data() + sizeof head, bytes.data(), bytes.size());
    }
    const tagNetPacketHead* head() const { return reinterpret_cast<const tagNetPacketHead*>(_bytes.data()); }

private:
    std::vector<std::uint8_t> _bytes;
};

void seatEveryone(SceneTexasHoldem& room) {
    for (std::int32_t seat = 0; seat < SceneTexasHoldem::kSeats; ++seat) {
        msg_g2c_room_player_join join;
        join.set_uid(seat == 0 ? me->uid : -1 - seat);
        join.set_sex(1 + seat % 2);
        join.set_face(1 + seat);
        join.set_nickname("Seat " + std::to_string(seat));
        join.set_chips(500);
        join.set_seat(seat);
        join.set_lv(3);
        join.set_exp(0);
        room.onMsgPlayerJoin(Packet(ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN, join).head(), join);
    }
}

void yourTurn(SceneTexasHoldem& room) {
    msg_g2c_texasholdem_canbet_notify turn;
    turn.set_seatid(0);
    room.onMsgTexasHoldemCanBetNotify(Packet(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_CANBET_NOTIFY, turn).head());
}

void playToTheFlop(SceneTexasHoldem& room, engine::HeadlessHost& host) {
    msg_g2c_texasholdem_room_info waiting;
    waiting.set_state(E_TEXASHOLDEM_STATE_WAITBEGIN);
    waiting.set_time_left(0);
    waiting.set_dealerseatid(6);
    waiting.set_smallblindsid(6);
    waiting.set_bigblindsid(6);
    room.onMsgTexasHoldemRoomInfo(Packet(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_ROOM_INFO, waiting).head());
    msg_g2c_texasholdem_begin begin;
    begin.set_dealerseatid(2);
    begin.set_smallblindsid(1);
    begin.set_bigblindsid(0);
    begin.add_cards(0x3E);
    begin.add_cards(0x4D);
    for (std::uint32_t seat = 0; seat < 6; ++seat) {
        auto* input = begin.add_pupdateinputinfos();
        input->set_seatid(seat);
        input->set_bets(500);
    }
    room.onMsgTexasHoldemBegin(Packet(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_BEGIN, begin).head());
    host.advance(3);
    for (std::uint32_t seat : {5u, 4u, 3u, 2u}) {
        msg_g2c_texasholdem_bet call;
        call.set_seatid(seat);
        call.set_isdiscard(0);
        call.set_bets(20);
        room.onMsgTexasHoldemBet(Packet(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_BET, call).head());
    }
    msg_g2c_texasholdem_next_card flop;
    for (std::uint32_t card : {0x19u, 0x2Cu, 0x32u})
        flop.add_publiccards(card);
    room.onMsgTexasHoldemNextCard(Packet(ID1_CG_TEXASHOLDEM, ID2_G2C_TEXASHOLDEM_NEXT_CARD, flop).head());
    host.advance(1);
    yourTurn(room);
}

void RoomFrameInTheMiddleOfAHand(benchmark::State& state) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({LUMORA_RES_ROOT, LUMORA_ART_ROOT});
    LocalLabelReader::registerWithLoader();
    Strings::instance().loadFromText("en", files.getStringFromFile("Strings.txt"));
    me->reset();
    me->uid = 77;
    me->nickname = "Benchmark";
    me->roomLevel = 1;
    me->seatId = 0;
    engine::HeadlessHost host;
    auto room = SceneTexasHoldem::create();
    if (!room) {
        state.SkipWithError("no room");
        return;
    }
    host.run(room);
    seatEveryone(*room);
    playToTheFlop(*room, host);
    if (!room->getActionButton(0)->isVisible())
        state.SkipWithError("the local player's menu is not shown");
    const bool draw = state.range(0) != 0;
    engine::SdlRenderer renderer;
    renderer.fitToDirector();
    // The seat timer runs for 20 seconds; the turn comes again before it ends, so that every
    // frame measured is one of a hand in play.
    constexpr long kFramesPerTurn = 600;
    long frames = 0;
    for (auto _ : state) {
        if (++frames % kFramesPerTurn == 0) {
            state.PauseTiming();
            yourTurn(*room);
            state.ResumeTiming();
        }
        host.frame();
        if (draw)
            renderer.renderScene(*host.scene());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RoomFrameInTheMiddleOfAHand)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
