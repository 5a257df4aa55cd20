// Random text into every loader of the client's shipped text files.

#include "core/Achievements.h"
#include "core/Config.h"
#include "core/Items.h"
#include "core/Strings.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The loaders are new objects for each input, so nothing carries over to the next. Only `strings`
// loads twice, the second time on top of what the first load left.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Config config;
    config.loadFromText(text);
    Items items;
    items.loadFromText(text);
    Achievements achievements;
    achievements.loadFromText(text);
    Strings strings;
    strings.loadFromText("en", text);
    strings.loadFromText("cn", text);
    return 0;
}
