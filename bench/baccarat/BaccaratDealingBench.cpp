// One frame of the baccarat table while a coup is dealt, with the backs of both hands flying in
// and the first cards turning: the frame's logic (actions, timers) and its drawing off screen at
// the design size. The table is the room as the player sees it, built from the shipped layouts
// and the placeholder art; the deal starts again whenever it has run its course.

#include "core/LocalLabelReader.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "games/baccarat/SceneBaccarat.h"
#include "net/MessageIds.h"
#include "net/NetPacketHead.h"

#include "PB/message.pb.h"

#include "engine/io/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

namespace {

// A result of three cards a hand, as the server sends it.
msg_g2c_baccarat_result threeCardsEach() {
    msg_g2c_baccarat_result result;
    result.set_winpos(E_BACCARAT_BET_POS_BANKER);
    const unsigned char cards[] = {0x12, 0x23, 0x34, 0x1E, 0x25, 0x32};
    for (int i = 0; i < 6; ++i) {
        msg_baccarat_cards_info* card = result.add_cards();
        card->set_pos(i % 2 == 0 ? E_BACCARAT_BET_POS_PLAYER : E_BACCARAT_BET_POS_BANKER);
        card->set_card(cards[i]);
    }
    return result;
}

void BM_DealingFrame(benchmark::State& state) {
    engine::FileUtils::getInstance().setSearchPaths({LUMORA_RES_ROOT, LUMORA_ART_ROOT});
    LocalLabelReader::registerWithLoader();
    Strings::instance().loadFromText("en", engine::FileUtils::getInstance().getStringFromFile("Strings.txt"));
    me->reset();
    me->uid = 77;
    me->chips = 500000;
    me->roomLevel = 1;
    me->seatId = 0;
    engine::HeadlessHost host;
    auto scene = SceneBaccarat::create();
    if (!scene) {
        state.SkipWithError("no baccarat table");
        return;
    }
    host.run(scene);
    engine::SdlRenderer renderer;
    renderer.fitToDirector();
    const msg_g2c_baccarat_result result = threeCardsEach();
    const tagNetPacketHead head{ID1_CG_BACCARAT, ID2_G2C_BACCARAT_RESULT, 0,
                                static_cast<std::uint16_t>(result.ByteSizeLong())};
    // The backs of both hands are in the air from 0.5 s to 2.0 s; the first card turns at 2.0 s.
    constexpr double kFrom = 0.5, kTo = 2.4;
    double at = kTo;
    for (auto _ : state) {
        if (at >= kTo) {
            state.PauseTiming();
            host.advance(20);
            scene->onG2CResult(&head, result);
            host.advance(kFrom);
            at = kFrom;
            state.ResumeTiming();
        }
        host.frame();
        renderer.renderScene(*host.scene());
        at += engine::HeadlessHost::kFrame;
    }
    benchmark::DoNotOptimize(renderer.pixelAt(320, 800));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DealingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
