// Random input into the layout loader and the property-list reader.

#include "engine/io/PlistReader.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/LayoutReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each bad input explains itself in one line on stderr; the test runs the target with
    // -close_fd_mask=2, which drops those lines and keeps libFuzzer's and the sanitizers' reports.
    [[maybe_unused]] static engine::HeadlessHost* host = new engine::HeadlessHost();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ui::LayoutReader::loadString(text, "fuzz.json");
    engine::PlistReader::readString(text, "fuzz.plist");
    return 0;
}
