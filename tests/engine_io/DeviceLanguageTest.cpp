/*
 * Checks how a two-letter language code is drawn from the locale variables and how an override
 * takes its place. Each test pins all four variables with ScopedEnv, so the locale of the machine
 * cannot change the result. The table shows the order of precedence: LANGUAGE, LC_ALL,
 * LC_MESSAGES, then LANG.
 */
#include "engine/io/DeviceLanguage.h"

#include <optional>

#include <gtest/gtest.h>

#include "TestSupport.h"

using engine::DeviceLanguage;
using engine_io_test::ScopedEnv;

namespace {

using Setting = std::optional<std::string>;
const Setting unset = std::nullopt;

TEST(DeviceLanguage, ReadsTheFirstSetLocaleVariable) {
    struct Case {
        Setting language, lcAll, lcMessages, lang;
        const char* expected;
    };
    // C counts as set, so LC_ALL=C gives en even when LANG is Chinese. An empty text counts as
    // unset and lets the next variable decide, and an empty first entry in a LANGUAGE list is
    // skipped.
    const Case cases[] = {
        {unset, unset, unset, "zh_CN.UTF-8", "zh"},
        {unset, unset, unset, "zh_TW.Big5", "zh"},
        {unset, unset, unset, "en_US.UTF-8", "en"},
        {unset, unset, unset, "fr_FR@euro", "fr"},
        {unset, unset, unset, "ZH_cn", "zh"},
        {unset, unset, unset, "zh", "zh"},
        {unset, unset, unset, unset, "en"},
        {unset, unset, unset, "C", "en"},
        {unset, unset, unset, "C.UTF-8", "en"},
        {unset, unset, unset, "POSIX", "en"},
        {unset, unset, "zh_HK.UTF-8", "en_GB.UTF-8", "zh"},
        {unset, "de_DE.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", "de"},
        {unset, "C", unset, "zh_CN.UTF-8", "en"},
        {"zh_CN:en_US", "en_US.UTF-8", unset, "en_US.UTF-8", "zh"},
        {":ja:en", unset, unset, "en_US.UTF-8", "ja"},
        {"", "", "", "zh_CN.UTF-8", "zh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LANG=") + c.lang.value_or("(unset)") + " LANGUAGE=" + c.language.value_or("(unset)"));
        // The guards need names: an unnamed one would restore the old value at the end of its own
        // statement, before the code is read.
        const ScopedEnv language("LANGUAGE", c.language);
        const ScopedEnv lcAll("LC_ALL", c.lcAll);
        const ScopedEnv lcMessages("LC_MESSAGES", c.lcMessages);
        const ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(DeviceLanguage::getLanguageCode(), c.expected);
        EXPECT_EQ(DeviceLanguage::isChinese(), std::string(c.expected) == "zh");
    }
}

TEST(DeviceLanguage, OverrideWinsUntilCleared) {
    const ScopedEnv language("LANGUAGE", unset);
    const ScopedEnv lcAll("LC_ALL", unset);
    const ScopedEnv lcMessages("LC_MESSAGES", unset);
    const ScopedEnv lang("LANG", "en_US.UTF-8");
    const std::pair<const char*, const char*> cases[] = {
        {"cn", "zh"}, {"zh", "zh"}, {"zh_CN.UTF-8", "zh"}, {"EN", "en"}, {"fr", "fr"}, {"C", "en"},
    };
    for (const auto& [given, expected] : cases) {
        SCOPED_TRACE(given);
        DeviceLanguage::setOverride(given);
        EXPECT_EQ(DeviceLanguage::getLanguageCode(), expected);
    }
    // An empty text clears the override, and LANG decides again. An override outlasts the call
    // that sets it, so one left behind would reach later tests in the same process.
    DeviceLanguage::setOverride("");
    EXPECT_EQ(DeviceLanguage::getLanguageCode(), "en");
}

} // namespace
