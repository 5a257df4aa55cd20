// Random bytes into the receive path of the client: header checks, every built-in pre-handler
// (models, message boxes, the kick-out's login scene) and a registered handler on every key
// that reads the whole body, as a parser would.

#include "core/LocalLabelReader.h"
#include "core/Strings.h"
#include "net/Net.h"
#include "net/PreHandlers.h"

#include "engine/io/FileUtils.h"
#include "engine/testing/HeadlessHost.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace {

void registerEverywhere() {
    Net& net = Net::instance();
    for (std::uint16_t id1 = 1; id1 <= 17; ++id1) {
        for (std::uint16_t id2 = 1; id2 <= 16; ++id2) {
            net.reg(id1, id2, "Fuzz::onMsg", [](const tagNetPacketHead* head) {
                volatile std::uint8_t sink = 0;
                for (std::uint16_t i = 0; i < head->length; ++i)
                    sink ^= head->body()[i];
            });
        }
    }
}

// The shipped layouts and strings, so that message boxes and the login scene are built for real.
void loadResources() {
    const std::string resources = (std::filesystem::path(__FILE__).parent_path() / "../../res").lexically_normal();
    engine::FileUtils::getInstance().setSearchPaths({resources});
    LocalLabelReader::registerWithLoader();
    Strings::instance().loadFromText("en", engine::FileUtils::getInstance().getStringFromFile("Strings.txt"));
}

engine::HeadlessHost* start() {
    auto* host = new engine::HeadlessHost();
    loadResources();
    PreHandlers::install();
    registerEverywhere();
    host->run(engine::Scene::create());
    return host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::HeadlessHost* host = start();
    Net::instance().receive(std::span<const std::uint8_t>(data, size));
    host->frame();
    return 0;
}
