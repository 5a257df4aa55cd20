// The lobby's creation as the switch scene does it: from doSwitch to the frame in which the
// lobby has entered (layouts read, tiles and room buttons made, the four panels built, the
// player's figures drawn). The switch scene is set up outside the timing. "cold" drops every
// cached picture first, as after start-up; otherwise the pictures of the previous lobby are
// still cached, as when coming back from a room.

#include "core/LocalLabelReader.h"
#include "core/SceneSwitch.h"
#include "core/Strings.h"
#include "core/UserInfo.h"

#include "engine/2d/TextureCache.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_LobbyCreation(benchmark::State& state) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({LUMORA_RES_ROOT, LUMORA_ART_ROOT});
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / "lumora-lobby-bench.db";
    engine::UserDefault::getInstance().open(settings.string());
    LocalLabelReader::registerWithLoader();
    Strings::instance().loadFromText("en", files.getStringFromFile("Strings.txt"));
    me->reset();
    me->uid = 77;
    me->level = 12;
    me->chips = 123456;
    me->nickname = "Benchmark";
    engine::HeadlessHost host;
    const bool cold = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        SceneSwitch::scene = e_scene_lobby;
        auto switcher = SceneSwitch::create();
        host.run(switcher);
        if (cold)
            engine::TextureCache::getInstance().removeAllTextures();
        state.ResumeTiming();

        switcher->doSwitch(0);
        host.frame();
        benchmark::DoNotOptimize(host.scene());
    }
    if (!host.scene() || host.scene()->getDescription() != "SceneLobby")
        state.SkipWithError("the lobby is not running");
    engine::UserDefault::getInstance().close();
    std::error_code error;
    std::filesystem::remove(settings, error);
}
BENCHMARK(BM_LobbyCreation)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
