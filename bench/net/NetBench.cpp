// The packet paths of the client. Receiving: header check, the body parsed once, the built-in
// pre-handler, dispatch to a registered handler that reads the body, against a bare
// ParseFromArray of the same body; once for a room notice whose pre-handler does nothing (7/2,
// about 70 bytes) and once for a profile whose pre-handler reads it too (4/4, about 160 bytes). Sending: building
// a message and Net::send, which frames and serialises it, over a transport that drops it.

#include "PB/message.pb.h"
#include "core/UserInfo.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/NetHandlers.h"
#include "net/PreHandlers.h"

#include "engine/network/WebSocket.h"
#include "engine/network/WebSocketChannel.h"
#include "engine/testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kGate = "ws://127.0.0.1:7002";

// Opens at once and drops what it is given, so that only the client's own work is measured.
class DroppingSocket : public engine::WebSocket {
public:
    static engine::RefPtr<engine::WebSocket> create() {
        return engine::RefPtr<engine::WebSocket>(new DroppingSocket());
    }
    ~DroppingSocket() override = default;

protected:
    void startTransport(const engine::WebSocketUrl&, std::shared_ptr<engine::WebSocketChannel> channel) override {
        channel->postOpen();
    }
    void sendOnTransport(std::vector<std::uint8_t> message) override { benchmark::DoNotOptimize(message.data()); }
    void stopTransport() override {}
};

msg_g2c_room_player_join playerJoin() {
    msg_g2c_room_player_join join;
    join.set_uid(1'234'567);
    join.set_sex(1);
    join.set_face(7);
    join.set_nickname("LuckySeven_88");
    join.set_chips(12'345'678'901);
    join.set_seat(3);
    join.set_lv(42);
    join.set_exp(987'654);
    join.set_giftlefttime(3600);
    msg_GiftInfo* gift = join.mutable_giftinfo();
    gift->set_itemid(5);
    gift->set_gifttime(1'700'000'000);
    gift->set_playerid(7'654'321);
    gift->set_playername("GenerousGiver");
    gift->set_playericonid(4);
    gift->set_playersex(0);
    return join;
}

msg_user_info otherPlayersProfile() {
    msg_user_info info;
    info.set_uid(7'654'321);
    info.set_face(4);
    info.set_nickname("GenerousGiver");
    info.set_sex(0);
    info.set_address("Somewhere by the sea");
    info.set_birthday("1990-04-01");
    info.set_level(37);
    info.set_exp(123'456);
    info.set_gold(900);
    info.set_chips(98'765'432'100);
    info.set_like(321);
    info.set_vip_exp(4500);
    info.set_vip_level(3);
    info.set_like_time(0);
    info.set_title(2);
    info.set_signature("Fortune favours the bold.");
    for (std::uint32_t i = 0; i < 2; ++i) {
        msg_GiftInfo* gift = info.add_giftinfos();
        gift->set_itemid(i + 1);
        gift->set_gifttime(1'700'000'000 + i);
        gift->set_playerid(42 + i);
        gift->set_playername("Friend");
        gift->set_playericonid(1);
        gift->set_playersex(1);
    }
    return info;
}

std::vector<std::uint8_t> framed(std::uint16_t id1, std::uint16_t id2, const google::protobuf::Message& body) {
    const std::string bytes = body.SerializeAsString();
    std::vector<std::uint8_t> packet(8 + bytes.size());
    const tagNetPacketHead head{id1, id2, 0, static_cast<std::uint16_t>(bytes.size())};
    std::memcpy(packet.data(), &head, 8);
    std::memcpy(packet.data() + 8, bytes.data(), bytes.size());
    return packet;
}

// A logged-in client with the pre-handlers and one screen handler on the pair, which reads
// the body as a screen does.
template <class Message>
class Receiver {
public:
    Receiver(std::uint16_t id1, std::uint16_t id2) {
        PreHandlers::install();
        me->uid = 1;
        _handlers.add(this, {id1, id2, "Receiver::onMsg", &Receiver::onMsg});
    }

private:
    void onMsg(const tagNetPacketHead*, const Message& message) { benchmark::DoNotOptimize(&message); }

    NetHandlers _handlers;
};

template <class Message>
void receive(benchmark::State& state, std::uint16_t id1, std::uint16_t id2, const Message& body) {
    const Receiver<Message> receiver(id1, id2);
    const auto packet = framed(id1, id2, body);
    for (auto _ : state)
        Net::instance().receive(packet);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * packet.size()));
    state.counters["body_bytes"] = static_cast<double>(packet.size() - 8);
}

template <class Message>
void parse(benchmark::State& state, const Message& body) {
    const std::string bytes = body.SerializeAsString();
    for (auto _ : state) {
        Message message;
        benchmark::DoNotOptimize(message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
        benchmark::DoNotOptimize(message);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (bytes.size() + 8)));
}

void BM_ReceivePlayerJoin(benchmark::State& state) {
    receive(state, ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN, playerJoin());
}
void BM_ParsePlayerJoin(benchmark::State& state) { parse(state, playerJoin()); }
void BM_ReceiveUserInfo(benchmark::State& state) {
    receive(state, ID1_CG_ACCOUNT, ID2_G2C_GET_USER_INFO, otherPlayersProfile());
}
void BM_ParseUserInfo(benchmark::State& state) { parse(state, otherPlayersProfile()); }

void BM_SendRoomChat(benchmark::State& state) {
    engine::HeadlessHost host;
    engine::WebSocket::setFactory(DroppingSocket::create);
    Net::instance().connectGate(kGate);
    host.frame();
    if (!Net::instance().isGateOpen())
        state.SkipWithError("the gate did not open");
    for (auto _ : state) {
        msg_c2g_room_chat chat;
        chat.set_msg("Nice hand! Want to try the roulette table after this round?");
        Net::instance().send(ID1_CG_ROOM, ID2_C2G_ROOM_CHAT, 0, &chat);
    }
    Net::instance().closeGate();
    engine::WebSocket::setFactory(nullptr);
}

BENCHMARK(BM_ReceivePlayerJoin);
BENCHMARK(BM_ParsePlayerJoin);
BENCHMARK(BM_ReceiveUserInfo);
BENCHMARK(BM_ParseUserInfo);
BENCHMARK(BM_SendRoomChat);

} // namespace
