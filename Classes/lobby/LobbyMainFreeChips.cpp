/*
 * Shows a store of chips that fills over time and lets the player take it. The server's state
 * answer sets the capacity and the chips, and the chips are turned back into _seconds, the filling
 * time they stand for. From then on a one-second timer adds to _seconds and works the chips out
 * from it. A touch only sends a request; the store drops to zero when the collect answer arrives.
 * onExit drops the timer and the handler, and onEnter brings them back.
 */
#include "lobby/LobbyMainFreeChips.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Config.h"
#include "core/Loading.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "windows/UpgradeCapacityWindow.h"

#include "engine/base/Director.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdint>

using engine::ui::Widget;

namespace {

constexpr const char* kHandler = "LobbyMainFreeChips::onMsgFreeChips";
constexpr const char* kRefreshTimer = "LobbyMainFreeChips::scheduleRefresh";
constexpr float kRefreshInterval = 1.0f;
// Every player earns this much an hour on top of the VIP rate, plus one chip per level.
constexpr std::int64_t kBaseChipsPerHour = 99;

// Saturated, so that a store the server reports far beyond any capacity cannot overflow.
std::int32_t secondsFor(std::int64_t chips, double perSecond) {
    // The inverse of the sum in scheduleRefresh: at 100 chips an hour, 50 chips make 50 / (100 /
    // 3600) = 1800 seconds. The rate must be above zero, which onMsgFreeChips checks first.
    const double seconds = static_cast<double>(chips) / perSecond;
    return static_cast<std::int32_t>(std::clamp(seconds, 0.0, static_cast<double>(INT32_MAX)));
}

double now() { return engine::Director::getInstance().getClock().now(); }

} // namespace

engine::RefPtr<LobbyMainFreeChips> LobbyMainFreeChips::create() {
    engine::RefPtr<LobbyMainFreeChips> tile(new LobbyMainFreeChips());
    tile->build();
    return tile;
}

// _btn, _bar and _label are plain pointers into the layout, which stays alive as this tile's
// child. If it fails to load they stay null, hence the checks here and in refresh.
void LobbyMainFreeChips::build() {
    if (auto layout = engine::ui::LayoutReader::load(kLayout)) {
        setContentSize(layout->getContentSize());
        addChild(layout);
        _btn = engine::ui::Helper::seekWidgetByName(layout.get(), "Btn");
        _bar = dynamic_cast<engine::ui::LoadingBar*>(engine::ui::Helper::seekWidgetByName(layout.get(), "Bar"));
        _label = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(layout.get(), "Label"));
    }
    if (_btn)
        _btn->addTouchEventListener(
            [this](Widget* sender, Widget::TouchEventType type) { onTouchFreeChips(sender, type); });
    auto text = engine::ui::ImageView::create();
    text->setAnchorPoint({0, 0});
    addChild(text);
    _text.wrap(text.get(), kTextBase);
    // Has to come before the request below, so that its answer finds a handler.
    registerHandler();
    Net::instance().send(ID1_CG, ID2_C2G_GET_FREE_CHIPS, common::code::kFreeChipsState);
    refresh();
}

void LobbyMainFreeChips::registerHandler() {
    _handlers.add(this, {ID1_CG, ID2_G2C_GET_FREE_CHIPS, kHandler, &LobbyMainFreeChips::onMsgFreeChips});
}

void LobbyMainFreeChips::onEnter() {
    engine::ui::Layout::onEnter();
    schedule([this](float dt) { scheduleRefresh(dt); }, kRefreshInterval, kRefreshTimer);
    registerHandler();
}

void LobbyMainFreeChips::onExit() {
    unschedule(kRefreshTimer);
    _handlers.clear();
    engine::ui::Layout::onExit();
}

// Levels are read anew on each call. With 0 from vipFreeChipsPerHour and level 21 this is 120 an
// hour, a thirtieth of a chip a second.
double LobbyMainFreeChips::chipsPerSecond() const {
    const std::int64_t perHour = Config::instance().vipFreeChipsPerHour(me->vipLevel) + me->level + kBaseChipsPerHour;
    return static_cast<double>(perHour) / 3600;
}

void LobbyMainFreeChips::refresh() {
    if (_bar) {
        // 500 of 2000 chips give 25; 10 of 2000 give 0.5, which is raised to kMinPercent, as is
        // the 0 used while there is no capacity.
        const float percent = _capacity > 0 ? static_cast<float>(_chips) * 100 / static_cast<float>(_capacity) : 0;
        _bar->setPercent(std::clamp(percent, kMinPercent, 100.0f));
    }
    if (_label)
        _label->setString(Utility::forShort(_chips));
}

void LobbyMainFreeChips::scheduleRefresh(float dt) {
    _seconds = static_cast<std::int32_t>(static_cast<float>(_seconds) + dt);
    const auto chips = static_cast<std::int64_t>(_seconds * chipsPerSecond());
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. Until the server has sent a capacity, the count stays at 0.
    _chips = std::clamp<std::int64_t>(chips, 0, std::max<std::int64_t>(_capacity, 0));
    refresh();
}

bool LobbyMainFreeChips::collectedRecently() const { return _lastCollect && now() - *_lastCollect < kCollectInterval; }

void LobbyMainFreeChips::onTouchFreeChips(Widget*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED)
        return;
    // A touch within kCollectInterval of the last request also ends here, even with chips in the
    // store.
    if (_chips <= 0 || collectedRecently()) {
        UpgradeCapacityWindow::show();
        return;
    }
    // Set on asking, not on the answer, so a request that times out holds off the next one too.
    _lastCollect = now();
    Net::instance().send(ID1_CG, ID2_C2G_GET_FREE_CHIPS, common::code::kFreeChipsCollect);
    Loading::show(this, kCollectTimeout, false, [this] { onFreeChipsTimeout(); });
}

void LobbyMainFreeChips::onFreeChipsTimeout() { Loading::hide(this); }

void LobbyMainFreeChips::onMsgFreeChips(const tagNetPacketHead* head, const msg_g2c_get_free_chips* store) {
    if (head->code == common::code::kFreeChipsCollect) {
        Loading::hide(this);
        // Both go to zero together: with _seconds left standing, the next tick would bring the old
        // chips back.
        _chips = 0;
        _seconds = 0;
        refresh();
        return;
    }
    if (head->code != common::code::kFreeChipsState)
        return;
    Loading::hide(this);
    if (!store)
        return;
    _capacity = store->capacity();
    _chips = store->chips();
    const double perSecond = chipsPerSecond();
    if (perSecond > 0)
        _seconds = secondsFor(_chips, perSecond);
    refresh();
}
