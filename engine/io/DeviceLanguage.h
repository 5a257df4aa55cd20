#pragma once

#include <string>

namespace engine {

// The language the device is set to, as a lower-case ISO 639-1 code ("zh", "en", "fr").
class DeviceLanguage {
public:
    // The override if one is set, else the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that
    // is set; "en" when none is, or for the "C" and "POSIX" locales.
    static std::string getLanguageCode();
    static bool isChinese() { return getLanguageCode() == "zh"; }

    // Takes a code or locale name as the program is told it ("cn", the strings-table name for
    // Chinese, is read as "zh"); the empty text goes back to the environment.
    static void setOverride(const std::string& language);

    // The language part of a locale name "ll_CC.charset@modifier" or of the first entry of a
    // list "ll_CC:ll2"; empty when there is none.
    static std::string codeFromLocale(const std::string& locale);
};

} // namespace engine
