// Start-up to the splash scene: reading the configuration, both catalogues and the strings
// table, registering the translated label, setting up the view and running the first frame,
// in which the splash enters with its picture. Every round starts cold: a fresh host, no
// picture cached and no strings language current, so the strings file is read again.

#include "core/GameApp.h"
#include "core/Strings.h"

#include "engine/2d/TextureCache.h"
#include "engine/io/DeviceLanguage.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

void BM_StartUpToSplash(benchmark::State& state) {
    engine::FileUtils::getInstance().setSearchPaths({LUMORA_RES_ROOT, LUMORA_ART_ROOT});
    engine::DeviceLanguage::setOverride(state.range(0) ? "zh" : "en");
    GameApp app;
    std::optional<engine::HeadlessHost> host;
    for (auto _ : state) {
        state.PauseTiming();
        host.reset();
        host.emplace();
        engine::TextureCache::getInstance().removeAllTextures();
        Strings::instance().loadFromText("", "");
        state.ResumeTiming();

        app.applicationDidFinishLaunching();
        host->frame();
        benchmark::DoNotOptimize(host->scene());
    }
    if (!host->scene() || host->scene()->getDescription() != "SceneSplash")
        state.SkipWithError("the splash scene is not running");
    engine::DeviceLanguage::setOverride("");
}
BENCHMARK(BM_StartUpToSplash)->ArgName("chinese")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
