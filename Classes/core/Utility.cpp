// Utility: text and numbers, calendar, checksums, faces and buttons, fades, the pop-up frame,
// the platform bridge (in that order below).

#include "core/Utility.h"

#include "core/PlatformBridge.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#ifndef LUMORA_CRC_TABLE_SEED
#error "LUMORA_CRC_TABLE_SEED must come from the build settings"
#endif

namespace {

constexpr unsigned long long kCrcSeed = LUMORA_CRC_TABLE_SEED;
static_assert(kCrcSeed != 0 && kCrcSeed <= 0xFFFFFFFFull, "LUMORA_CRC_TABLE_SEED must be a non-zero 32-bit value");

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    table[0] = static_cast<std::uint32_t>(kCrcSeed);
    return table;
}

bool isLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int daysOfMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 1 && isLeapYear(year) ? 29 : kDays[month];
}

// "1.50" -> "1.5", "2.00" -> "2"
std::string twoDecimalsTrimmed(std::int64_t whole, std::int64_t hundredths) {
    std::string text = std::to_string(whole);
    if (hundredths == 0)
        return text;
    char decimals[4];
    std::snprintf(decimals, sizeof decimals, "%02d", static_cast<int>(hundredths));
    text += '.';
    text += decimals;
    if (text.back() == '0')
        text.pop_back();
    return text;
}

std::string magnitudeSuffix(int thousands) {
    static const char* const kUnits[3] = {"", "K", "M"};
    return kUnits[thousands % 3] + std::string(thousands / 3, 'B');
}

} // namespace

const std::array<std::uint32_t, 256> Utility::crc_32_tab = makeCrcTable();

void Utility::splitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out) {
    auto start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const auto end = text.find_first_of(delimiters, start);
        out.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
    }
}

void Utility::removeChars(std::string& text, const std::string& chars) {
    std::erase_if(text, [&chars](char c) { return chars.find(c) != std::string::npos; });
}

void Utility::removeString(std::string& text, const std::string& pattern) {
    if (pattern.empty())
        return;
    auto at = text.find(pattern);
    while (at != std::string::npos) {
        text.erase(at, pattern.size());
        at = text.find(pattern, at);
    }
}

std::int32_t Utility::toInt32(const std::string& text) {
    const std::int64_t value = toInt64(text);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int64_t Utility::toInt64(const std::string& text) {
    // strtoll saturates on overflow where atoll would be undefined.
    return std::strtoll(text.c_str(), nullptr, 10);
}

std::string Utility::groupThousands(std::int64_t amount, const char* separator) {
    if (amount < 0)
        return "--";
    std::string groups;
    while (amount > 999) {
        char group[8];
        std::snprintf(group, sizeof group, "%03d", static_cast<int>(amount % 1000));
        groups.insert(0, separator + std::string(group));
        amount /= 1000;
    }
    return std::to_string(amount) + groups;
}

std::string Utility::commaDivide(std::int64_t amount) { return groupThousands(amount, ","); }

std::string Utility::dashDivide(std::int64_t amount) { return groupThousands(amount, "-"); }

std::string Utility::forShort(std::int64_t amount) {
    if (amount < 0)
        return "0";
    // Integer arithmetic: cutting a double at two decimals turns 2010 into "2K".
    int thousands = 0;
    std::int64_t unit = 1;
    while (amount / unit >= 1000) {
        unit *= 1000;
        ++thousands;
    }
    const std::int64_t hundredths = unit == 1 ? 0 : amount % unit / (unit / 100);
    return twoDecimalsTrimmed(amount / unit, hundredths) + magnitudeSuffix(thousands);
}

std::string Utility::forShortGE9(std::int64_t amount) {
    return amount >= 100000000 ? forShort(amount) : commaDivide(amount);
}

void Utility::dayOfMonth(int& day, int& daysInMonth) { dayOfMonth(std::time(nullptr), day, daysInMonth); }

void Utility::dayOfMonth(std::time_t when, int& day, int& daysInMonth) {
    std::tm local{};
    localtime_r(&when, &local);
    day = local.tm_mday;
    daysInMonth = daysOfMonth(local.tm_year + 1900, local.tm_mon);
}

std::uint8_t Utility::crc8(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    unsigned r = 0xFF;
    for (std::size_t i = 0; i < length; ++i) {
        r ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1) ? (r >> 1) ^ 0xE0 : r >> 1;
    }
    return static_cast<std::uint8_t>(r);
}

std::uint32_t Utility::checkSum(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t h = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
        h = (h >> 8) ^ crc_32_tab[(bytes[i] ^ h) & 0xFF];
    return h;
}

std::uint32_t Utility::checkSum(const std::string& text) { return checkSum(text.data(), text.size()); }

std::string Utility::facePath(int sex, int face) {
    const int picture = face >= 1 && face <= 10 ? face : 1;
    char path[32];
    std::snprintf(path, sizeof path, sex == 1 ? "GUI/Face/male%02d.png" : "GUI/Face/female%02d.png", picture);
    return path;
}

void Utility::loadFace(int sex, int face, engine::ui::ImageView* image) {
    if (!image)
        return;
    image->loadTexture(facePath(sex, face));
}

engine::RefPtr<engine::ui::Button> Utility::createButton(const std::string& picture,
                                                         engine::ui::Widget::TouchCallback touchHandler) {
    auto button = engine::ui::Button::create(picture);
    button->setScale9Enabled(true);
    button->setCapInsets(engine::Rect());
    button->setContentSize(button->getNormalTextureSize());
    button->addTouchEventListener(std::move(touchHandler));
    return button;
}

void Utility::setTouchInput(bool enabled) { engine::Director::getInstance().getEventDispatcher().setEnabled(enabled); }

void Utility::fadeInNode(engine::Node* node, float seconds) {
    if (!node)
        return;
    node->stopAllActions();
    node->setOpacity(0);
    node->runAction(engine::Sequence::create({engine::Show::create(), engine::FadeIn::create(seconds)}));
}

void Utility::fadeOutNode(engine::Node* node, float seconds) {
    if (!node)
        return;
    node->stopAllActions();
    node->setOpacity(255);
    node->runAction(engine::Sequence::create({engine::FadeOut::create(seconds), engine::Hide::create()}));
}

void Utility::fadeNodeExclusively(engine::Node* node, engine::Node* target, float seconds) {
    if (!node)
        return;
    node->stopAllActions();
    if (node == target)
        fadeInNode(node, seconds);
    else if (node->isVisible())
        fadeOutNode(node, seconds);
}

void Utility::popupWindow(engine::Node* parent, engine::Node* content, engine::ui::Widget::TouchCallback touchHandler) {
    if (!parent || !content)
        return;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    auto backdrop = engine::ui::Layout::create();
    backdrop->setContentSize(visible);
    backdrop->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    backdrop->setBackGroundColor(engine::Color3B::black());
    backdrop->setBackGroundColorOpacity(153);
    backdrop->setTouchEnabled(true);
    backdrop->addTouchEventListener(std::move(touchHandler));
    parent->addChild(backdrop, -2);

    const engine::Size size = content->getContentSize();
    if (size.width > 0 && size.height > 0)
        content->setScale(0.9f * std::min(visible.width / size.width, visible.height / size.height));
    content->setAnchorPoint({0.5f, 0.5f});
    content->setPosition(visible.width / 2, visible.height / 2);
    parent->addChild(content, -1);
}

engine::ui::Widget* Utility::popupWindowFromJsonFile(engine::Node* parent, const std::string& layoutFile,
                                                     engine::ui::Widget::TouchCallback touchHandler) {
    if (!parent)
        return nullptr;
    auto content = engine::ui::LayoutReader::load(layoutFile);
    if (!content)
        return nullptr;
    popupWindow(parent, content, std::move(touchHandler));
    return content;
}

std::string Utility::deviceID() {
    PlatformBridge* bridge = PlatformBridge::instance();
    return bridge ? bridge->getDeviceID() : "00000000";
}

void Utility::iabPurchase(const std::string& productId, const std::string& payload, IabConsumeCallback callback) {
    PlatformBridge* bridge = PlatformBridge::instance();
    if (!bridge)
        return;
    _iabConsumeCallback = callback;
    bridge->iabPurchase(productId, payload);
}

bool Utility::shareFacebookAndroid() {
    PlatformBridge* bridge = PlatformBridge::instance();
    return bridge && bridge->shareFacebook();
}

void Utility::onJavaCallback(const std::string& message) {
    std::vector<std::string> parts;
    splitString(message, ":", parts);
    if (parts.size() < 2)
        return;
    std::vector<std::string> arguments;
    splitString(parts[1], ",", arguments);
    if (parts[0] == "iabResult")
        reportIabResult(arguments);
}

void Utility::reportIabResult(const std::vector<std::string>& arguments) {
    if (!_iabConsumeCallback)
        return;
    // A result without any data (only commas) cannot be a purchase.
    if (arguments.empty() || arguments[0] == "false") {
        _iabConsumeCallback(false, nullptr, nullptr);
        return;
    }
    const char* signature = arguments.size() > 1 ? arguments[1].c_str() : nullptr;
    _iabConsumeCallback(true, arguments[0].c_str(), signature);
}
