/*
 * Derives a language code from an override or, without one, from the environment, which is read
 * afresh at each query. Both sources pass through codeOrFallback(), so they are cut, lowered and
 * mapped alike.
 */
#include "engine/io/DeviceLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

const char* kFallbackCode = "en";

std::string& overrideCode() {
    static std::string code;
    return code;
}

std::string firstListEntry(const std::string& list) {
    const size_t start = list.find_first_not_of(':');
    if (start == std::string::npos)
        return "";
    // Leading colons are skipped: "::de:fr" gives "de". Without a later colon the count stays huge
    // and substr() takes the rest.
    return list.substr(start, list.find(':', start) - start);
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string environmentLocale() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset, so the next name is tried.
        if (value && *value)
            return value;
    }
    return "";
}

std::string codeOrFallback(const std::string& locale) {
    const std::string code = DeviceLanguage::codeFromLocale(locale);
    // "C.UTF-8" arrives here as "c", which names no language.
    if (code.empty() || code == "c" || code == "posix")
        return kFallbackCode;
    return code == "cn" ? "zh" : code;
}

} // namespace

std::string DeviceLanguage::getLanguageCode() {
    if (!overrideCode().empty())
        return overrideCode();
    return codeOrFallback(environmentLocale());
}

void DeviceLanguage::setOverride(const std::string& language) {
    overrideCode() = language.empty() ? "" : codeOrFallback(language);
}

std::string DeviceLanguage::codeFromLocale(const std::string& locale) {
    const std::string entry = firstListEntry(locale);
    return lowerCase(entry.substr(0, entry.find_first_of("_.@-")));
}

} // namespace engine
