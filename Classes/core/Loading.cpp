/*
 * Shows and removes busy indicators through a static map from parent node to indicator, which
 * holds a reference to each. show builds the indicator, starts its timers and enters it in the map
 * before adding it to the parent. The entry goes when hide is called, when the indicator exits the
 * running scene, or when a lookup finds that it no longer hangs on its parent.
 */
#include "core/Loading.h"

#include "engine/2d/Scale9Sprite.h"

#include <cassert>
#include <utility>

namespace {

constexpr const char* kSpinner = "GUI/Common/Loading.png";
constexpr const char* kBackground = "GUI/Common/BG02.png";
constexpr float kBackgroundMargin = 40;
constexpr const char* kSpinTimer = "Loading::spin";
constexpr const char* kTimeoutTimer = "Loading::ontimeout";

} // namespace

Loading::Registry Loading::_map;

Loading::Loading(int timeout, bool withBackground, std::function<void()> onTimeout)
    : _withBackground(withBackground), _timeout(timeout), _onTimeout(std::move(onTimeout)) {}

void Loading::show(engine::Node* parent, int timeout, bool withBackground, std::function<void()> onTimeout) {
    assert(parent && "an indicator needs a parent");
    if (!parent)
        return;
    // A stale entry under this parent would make the next check refuse the new indicator.
    forgetDetached();
    if (_map.count(parent))
        return;
    engine::RefPtr<Loading> loading(new Loading(timeout, withBackground, std::move(onTimeout)));
    loading->build();
    loading->armTimers();
    _map.emplace(parent, loading);
    const engine::Size parentSize = parent->getContentSize();
    const engine::Size size = loading->getContentSize();
    loading->setPosition((parentSize.width - size.width) / 2, (parentSize.height - size.height) / 2);
    parent->addChild(loading);
}

void Loading::build() {
    _spinner = engine::Sprite::create(kSpinner);
    _spinner->setAnchorPoint({0.5f, 0.5f});
    engine::Size size = _spinner->getContentSize();
    if (_withBackground) {
        // The margin is the total for both sides: a spinner 60 wide gets a box 100 wide, with 20
        // free on each side and its centre at 50.
        size = {size.width + kBackgroundMargin, size.height + kBackgroundMargin};
        auto background = engine::Scale9Sprite::create(kBackground, engine::Rect(6, 6, 2, 2));
        background->setContentSize(size);
        background->setAnchorPoint({0, 0});
        addChild(background);
    }
    _spinner->setPosition(size.width / 2, size.height / 2);
    setContentSize(size);
    addChild(_spinner);
}

void Loading::armTimers() {
    schedule([this](float dt) { spin(dt); }, kSpinInterval, kSpinTimer);
    if (_timeout > 0)
        scheduleOnce([this](float dt) { ontimeout(dt); }, static_cast<float>(_timeout), kTimeoutTimer);
}

void Loading::hide(engine::Node* parent) {
    if (!parent) {
        // Starts from begin each time because remove erases the entry, and taking an indicator off
        // its parent may run onExit, which works on the map too.
        while (!_map.empty())
            remove(_map.begin());
        return;
    }
    auto found = _map.find(parent);
    if (found != _map.end())
        remove(found);
}

void Loading::remove(Registry::iterator entry) {
    // Erased here rather than left to onExit: a parent off the running scene never exits.
    const engine::Node* parent = entry->first;
    // This reference keeps the indicator alive once its entry is gone. The entry is erased before
    // removeFromParent, so an onExit run by that call finds nothing left to erase.
    engine::RefPtr<Loading> loading = std::move(entry->second);
    _map.erase(entry);
    if (loading->getParent() == parent)
        loading->removeFromParent();
}

Loading* Loading::get(const engine::Node* parent) {
    forgetDetached();
    auto found = _map.find(parent);
    return found == _map.end() ? nullptr : found->second.get();
}

std::size_t Loading::count() {
    forgetDetached();
    return _map.size();
}

void Loading::forgetDetached() {
    // The key is only compared, never followed, as the parent may no longer exist.
    std::erase_if(_map, [](const auto& entry) { return entry.second->getParent() != entry.first; });
}

void Loading::spin(float) {
    // The angles run 30, 60 and so on to 360, then 30 again. As 360 looks like 0, the turn stays
    // even across the wrap.
    _angle = _angle >= 360 ? 30 : _angle + 30;
    _spinner->setRotation(_angle);
}

void Loading::ontimeout(float) {
    if (_onTimeout) {
        // A copy: the callback usually hides this indicator, which destroys it.
        auto onTimeout = _onTimeout;
        onTimeout();
        return;
    }
    // The check matters because hide with null would clear every indicator. The call may destroy
    // this object, so no member may be used after it.
    if (engine::Node* parent = getParent())
        hide(parent);
}

void Loading::onExit() {
    engine::Layer::onExit();
    // Ends the time limit, so the callback does not run for a screen that has been left.
    unschedule(kTimeoutTimer);
    // Erasing the entry drops the registry's reference; stay alive until this returns.
    engine::RefPtr<Loading> self(this);
    auto found = _map.find(getParent());
    // Only this indicator's own entry may go, not that of another one registered under the same
    // parent.
    if (found != _map.end() && found->second.get() == this)
        _map.erase(found);
}
