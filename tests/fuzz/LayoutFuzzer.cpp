// Random input into the layout loader and the property-list reader.

#include "engine/io/PlistReader.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/LayoutReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    [[maybe_unused]] static engine::HeadlessHost* host = [] {
        // Each bad input explains itself in one line; thousands of them are noise here.
        std::freopen("/dev/null", "w", stderr);
        return new engine::HeadlessHost();
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ui::LayoutReader::loadString(text, "fuzz.json");
    engine::PlistReader::readString(text, "fuzz.plist");
    return 0;
}
