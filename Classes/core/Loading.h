#pragma once

#include "engine/2d/Sprite.h"
#include "engine/base/Layer.h"

#include <cstddef>
#include <functional>
#include <unordered_map>

// The busy indicator a screen lays over itself while it waits: a spinner turning in 30° steps,
// optionally on a framed background, centred in its parent. At most one per parent.
class Loading : public engine::Layer {
public:
    static constexpr float kSpinInterval = 0.08f;

    // Does nothing when `parent` already shows one: the old one keeps its time limit and
    // callback. A `timeout` of 0 or less never runs out. When it runs out, `onTimeout` is called
    // and left to hide the indicator; without a callback the indicator hides itself.
    static void show(engine::Node* parent, int timeout, bool withBackground, std::function<void()> onTimeout);
    // A null parent hides every indicator shown anywhere.
    static void hide(engine::Node* parent);

    // The indicator shown on `parent`, or null.
    static Loading* get(const engine::Node* parent);
    static std::size_t count();

    void spin(float);
    void ontimeout(float);

    void onExit() override;

private:
    Loading(int timeout, bool withBackground, std::function<void()> onTimeout);
    void build();
    void armTimers();
    // Drops the entries whose indicator has left its parent while the parent was off the
    // running scene (or the parent is gone), as no onExit told the registry.
    static void forgetDetached();

    using Registry = std::unordered_map<const engine::Node*, engine::RefPtr<Loading>>;
    static void remove(Registry::iterator entry);

    static Registry _map;

    engine::RefPtr<engine::Sprite> _spinner;
    float _angle = 0;
    bool _withBackground;
    int _timeout;
    std::function<void()> _onTimeout;
};
