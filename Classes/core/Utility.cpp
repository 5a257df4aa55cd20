// Utility: text and numbers, calendar, checksums, faces and buttons, fades, the pop-up frame,
// the platform bridge (in that order below).

#include "core/Utility.h"

#include "common/TextUtil.h"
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

namespace {

// 2000 and 2024 are leap years, 1900 and 2023 are not.
bool isLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

// Months count from 0 as in tm_mon, so 1 is February. The index is not checked: callers must pass
// 0 to 11.
int daysOfMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 1 && isLeapYear(year) ? 29 : kDays[month];
}

} // namespace

// From here to forShortGE9 the functions forward to common::TextUtil unchanged, so a change to
// their rules belongs there and affects its other users too.
void Utility::splitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out) {
    common::TextUtil::splitString(text, delimiters, out);
}

void Utility::removeChars(std::string& text, const std::string& chars) { common::TextUtil::removeChars(text, chars); }

void Utility::removeString(std::string& text, const std::string& pattern) {
    common::TextUtil::removeString(text, pattern);
}

std::int32_t Utility::toInt32(const std::string& text) { return common::TextUtil::toInt32(text); }

std::int64_t Utility::toInt64(const std::string& text) { return common::TextUtil::toInt64(text); }

std::string Utility::commaDivide(std::int64_t amount) { return common::TextUtil::commaDivide(amount); }

std::string Utility::dashDivide(std::int64_t amount) { return common::TextUtil::dashDivide(amount); }

std::string Utility::forShort(std::int64_t amount) { return common::TextUtil::forShort(amount); }

std::string Utility::forShortGE9(std::int64_t amount) { return common::TextUtil::forShortGE9(amount); }

void Utility::dayOfMonth(int& day, int& daysInMonth) { dayOfMonth(std::time(nullptr), day, daysInMonth); }

// localtime_r fills the caller's own structure, where localtime would share one buffer between
// callers.
void Utility::dayOfMonth(std::time_t when, int& day, int& daysInMonth) {
    std::tm local{};
    localtime_r(&when, &local);
    day = local.tm_mday;
    // tm_year counts from 1900: a tm_year of 124 with tm_mon 1 means February 2024 and gives 29
    // days.
    daysInMonth = daysOfMonth(local.tm_year + 1900, local.tm_mon);
}

std::uint8_t Utility::crc8(const void* data, std::size_t length) { return common::Checksum::crc8(data, length); }

std::uint32_t Utility::checkSum(const void* data, std::size_t length) {
    return common::Checksum::checkSum(data, length);
}

std::uint32_t Utility::checkSum(const std::string& text) { return common::Checksum::checkSum(text); }

// A face outside 1 to 10 falls back to picture 1: sex 1 with face 7 gives "GUI/Face/male07.png",
// sex 0 with face 12 gives "GUI/Face/female01.png". The longest path has 21 characters, so it fits
// the buffer with its terminator.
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

// A plain switch without counting: of two overlapping waits, the first one to end turns touch on
// again.
void Utility::setTouchInput(bool enabled) { engine::Director::getInstance().getEventDispatcher().setEnabled(enabled); }

void Utility::fadeInNode(engine::Node* node, float seconds) {
    if (!node)
        return;
    node->stopAllActions();
    // Opacity drops to 0 before Show runs, so a hidden node does not flash up at full strength.
    node->setOpacity(0);
    node->runAction(engine::Sequence::create({engine::Show::create(), engine::FadeIn::create(seconds)}));
}

void Utility::fadeOutNode(engine::Node* node, float seconds) {
    if (!node)
        return;
    node->stopAllActions();
    // The fade starts from full opacity even when the node was halfway through another one. Hide
    // at the end makes isVisible false, which lets fadeNodeExclusively pass over the node next
    // time.
    node->setOpacity(255);
    node->runAction(engine::Sequence::create({engine::FadeOut::create(seconds), engine::Hide::create()}));
}

// Called for each node of a group with the same target, it leaves the target showing and fades out
// the others. A hidden node that is not the target just has its actions stopped.
void Utility::fadeNodeExclusively(engine::Node* node, engine::Node* target, float seconds) {
    if (!node)
        return;
    node->stopAllActions();
    if (node == target)
        fadeInNode(node, seconds);
    else if (node->isVisible())
        fadeOutNode(node, seconds);
}

// The touch handler goes to the backdrop, not to the content. Nothing is added when either node is
// missing, and the handler is then dropped.
void Utility::popupWindow(engine::Node* parent, engine::Node* content, engine::ui::Widget::TouchCallback touchHandler) {
    if (!parent || !content)
        return;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    auto backdrop = engine::ui::Layout::create();
    backdrop->setContentSize(visible);
    backdrop->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    backdrop->setBackGroundColor(engine::Color3B::black());
    // 153 of 255 is 60% opacity.
    backdrop->setBackGroundColorOpacity(153);
    backdrop->setTouchEnabled(true);
    backdrop->addTouchEventListener(std::move(touchHandler));
    parent->addChild(backdrop, -2);

    const engine::Size size = content->getContentSize();
    // On a 960 x 640 screen, content of 800 x 600 has ratios 1.2 and about 1.067; the smaller one
    // times 0.9 gives a scale of 0.96. Content without a size keeps its scale, which avoids a
    // division by zero.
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
    // The pointer is good for as long as parent keeps the content as its child.
    return content;
}

std::string Utility::deviceID() {
    PlatformBridge* bridge = PlatformBridge::instance();
    // Without a bridge the same fixed id is returned each time, so it does not tell devices apart.
    return bridge ? bridge->getDeviceID() : "00000000";
}

void Utility::iabPurchase(const std::string& productId, const std::string& payload, IabConsumeCallback callback) {
    PlatformBridge* bridge = PlatformBridge::instance();
    // Without a bridge the callback is neither stored nor called, so a caller must not wait for an
    // answer.
    if (!bridge)
        return;
    // Stored before the request starts, so that a result arriving during the call already finds
    // it. A second purchase replaces the first one's callback.
    _iabConsumeCallback = callback;
    bridge->iabPurchase(productId, payload);
}

bool Utility::shareFacebookAndroid() {
    PlatformBridge* bridge = PlatformBridge::instance();
    return bridge && bridge->shareFacebook();
}

// "iabResult:data,sig" splits into the name and "data,sig", then into two arguments. Colons and
// commas are separators, so an argument cannot contain either. "iabResult:" alone yields one piece
// and is dropped without a report, whereas "iabResult:," reaches reportIabResult with no arguments
// and counts as a failure.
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
    // A success may come without a signature, which is then null. Both pointers lead into the
    // arguments and end with this call, so the callback must copy what it wants to keep.
    const char* signature = arguments.size() > 1 ? arguments[1].c_str() : nullptr;
    _iabConsumeCallback(true, arguments[0].c_str(), signature);
}
