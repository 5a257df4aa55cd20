#pragma once

#include "core/LocalLabelReader.h"
#include "core/Strings.h"

#include "engine/io/FileUtils.h"

namespace test_support {

// What the client finds at start: the shipped layouts and strings, the placeholder art, the
// custom labels known to the layout loader, and the English strings loaded.
struct ClientResources {
    ClientResources() {
        engine::FileUtils::getInstance().setSearchPaths({LUMORA_RES_ROOT, LUMORA_ART_ROOT});
        LocalLabelReader::registerWithLoader();
        useLanguage("en");
    }

    static void useLanguage(const char* language) {
        Strings::instance().loadFromText(language, engine::FileUtils::getInstance().getStringFromFile("Strings.txt"));
    }
};

} // namespace test_support
