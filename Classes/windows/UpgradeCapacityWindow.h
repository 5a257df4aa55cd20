#pragma once

#include "PB/message.pb.h"
#include "ui/PopupWindow.h"

#include "net/NetHandlers.h"

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

#include <cstdint>

struct tagNetPacketHead;

// The free-chips store's capacity: its level, what the next level holds and what it costs in
// gold. The server keeps the real capacity and decides every upgrade; the labels follow its
// free-chips replies only.
class UpgradeCapacityWindow : public PopupWindow<UpgradeCapacityWindow, 10012> {
public:
    // Asks the server for the current capacity, then opens the window.
    static void show();

    static constexpr const char* kLayout = "UpgradeCapacity.json";
    // What the store holds until the server has reported a capacity.
    static constexpr std::int64_t kInitialCapacity = 888;
    // Seconds the upgrade request waits for its reply.
    static constexpr int kTimeout = 5;

    std::int64_t getCapacity() const { return _capacity; }

    void onBtnClose(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnUpgrade(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onUpgradeConfirm(bool ok);

    void onMsgFreeChips(const tagNetPacketHead* head, const msg_g2c_get_free_chips& state);
    void onMsgUpgradeCapacity(const tagNetPacketHead* head);

    void onEnter() override;
    void onExit() override;

private:
    friend class PopupWindow<UpgradeCapacityWindow, 10012>;

    UpgradeCapacityWindow();
    void registerHandlers();
    void showCapacity(std::int64_t capacity);
    // False when the capacity has no row in the capacity table.
    bool findRow(std::int32_t& level, std::int32_t& nextCapacity, std::int32_t& gold) const;
    // -1 without a row.
    std::int32_t needGold() const;

    std::int64_t _capacity = kInitialCapacity;
    engine::ui::Text* _labelLevel = nullptr;
    engine::ui::Text* _labelCurrentCapacity = nullptr;
    engine::ui::Text* _labelNextCapacity = nullptr;
    engine::ui::Text* _labelNeedGold = nullptr;
    NetHandlers _handlers;
};
