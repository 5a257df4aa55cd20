#pragma once

#include "PB/message.pb.h"
#include "ui/ImageViewWrapper.h"

#include "net/NetHandlers.h"

#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <optional>

struct tagNetPacketHead;

namespace engine::ui {
class LoadingBar;
class Text;
} // namespace engine::ui

// The home grid's free-chips store. The server keeps the real store; between its answers the
// tile counts up once a second from the player's hourly rate, so the player sees it fill.
// A touch collects the store, or opens the capacity upgrade when there is nothing to take.
class LobbyMainFreeChips : public engine::ui::Layout {
public:
    static constexpr const char* kLayout = "BtnFreeChips.json";
    static constexpr const char* kTextBase = "GUI/Lobby/FreeChips_Text";
    // Header codes of the free-chips request and its answers.
    static constexpr int kCollectTimeout = 5;
    // Seconds after a collection before the next one is asked for.
    static constexpr double kCollectInterval = 5;
    static constexpr float kMinPercent = 3;

    static engine::RefPtr<LobbyMainFreeChips> create();

    void onTouchFreeChips(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    double chipsPerSecond() const;
    void refresh();
    void scheduleRefresh(float dt);
    void onFreeChipsTimeout();
    void onMsgFreeChips(const tagNetPacketHead* head, const msg_g2c_get_free_chips* store);

    void onEnter() override;
    void onExit() override;

    std::int64_t getChips() const { return _chips; }
    std::int64_t getCapacity() const { return _capacity; }

private:
    LobbyMainFreeChips() = default;
    void build();
    void registerHandler();
    bool collectedRecently() const;

    engine::ui::Widget* _btn = nullptr;
    engine::ui::LoadingBar* _bar = nullptr;
    engine::ui::Text* _label = nullptr;
    ImageViewWrapper _text;
    std::int64_t _chips = 0;
    std::int64_t _capacity = 0;
    std::int32_t _seconds = 0;
    // Director clock time of the last collection request; none yet.
    std::optional<double> _lastCollect;
    NetHandlers _handlers;
};
