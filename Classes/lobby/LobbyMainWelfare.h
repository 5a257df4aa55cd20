#pragma once

#include "ui/ImageViewWrapper.h"

#include "net/NetHandlers.h"

#include "engine/2d/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

#include <cstdint>

struct tagNetPacketHead;

// The home grid's entry to the daily rewards, with a dot while any of them is still waiting.
// The welfare model, kept by the built-in handlers, decides the dot.
class LobbyMainWelfare : public engine::ui::Layout {
public:
    static constexpr const char* kPicture = "GUI/Welfare/Welfare.png";
    static constexpr const char* kDotPicture = "GUI/Welfare/Welfare_point.png";
    static constexpr const char* kTextBase = "GUI/Welfare/Welfare_Text";
    // A burst of welfare replies is in the model by then.
    static constexpr float kRefreshDelay = 0.2f;
    // The benefit is for players with at most this many chips.
    static constexpr std::int64_t kBenefitChips = 9999;

    static engine::RefPtr<LobbyMainWelfare> create();

    void onBtnWelfare(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void scheduleRefresh(float dt);
    void onMsgWelfare(const tagNetPacketHead* head);

    void onEnter() override;
    void onExit() override;

    bool isDotShown() const { return _dot && _dot->isVisible(); }

private:
    LobbyMainWelfare() = default;
    void build();
    void registerHandlers();
    static bool rewardWaiting();

    engine::RefPtr<engine::Sprite> _dot;
    ImageViewWrapper _text;
    NetHandlers _handlers;
};
