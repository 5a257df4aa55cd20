/*
 * Presents one player's achievements, switching between a category menu and a list. A caller
 * obtains the view from create(), since the constructor is private, then uses reset() for the
 * starting state and update() to hand in the player. Lists, items and badges all draw on that
 * stored record, and server replies refresh them. Leaving the stage drops the record, so update()
 * is needed again afterwards.
 */
#pragma once

#include "core/UserInfo.h"
#include "net/NetHandlers.h"
#include "ui/ButtonWrapper.h"
#include "ui/TextWrapper.h"

#include "engine/base/Layer.h"
#include "engine/ui/Widget.h"

#include <array>
#include <cstdint>
#include <map>

namespace engine::ui {
class ImageView;
class ListView;
} // namespace engine::ui

class AchievementItemView;
struct tagNetPacketHead;

// The achievements tab of the profile: a menu of six categories, each with a badge while the
// local player has a reward to collect in it, and the list of one category's achievements.
class UserInfoViewAchievement : public engine::Layer {
public:
    static constexpr const char* kLayout = "UserInfoViewAchievement.json";
    static constexpr int kCategories = 6;

    static engine::RefPtr<UserInfoViewAchievement> create();

    void reset();
    // Beside the frame update, which stays reachable.
    using engine::Node::update;
    // A null record is ignored and the previous player stays.
    void update(UserInfo* record);
    void refreshList(std::int32_t type);
    void refreshItem(std::int32_t type, std::int32_t subType);
    // Recomputes every badge from the stored record; does nothing without one.
    void setNewState();

    void onBtnRoulette(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnVideoPoker(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnBaccarat(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnSlots(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnTexasHoldem(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnOther(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnBack(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

    void onMsgAchievementInfo(const tagNetPacketHead* head);
    void onMsgAchievementInfoUpdate(const tagNetPacketHead* head);
    void onMsgAchievementGetReward(const tagNetPacketHead* head);

    void onEnter() override;
    void onExit() override;

private:
    struct Category {
        const char* button;
        const char* badge;
        const char* caption;
        const char* captionKey;
        // The achievement type refreshList filters by; compared with key / 256.
        std::int32_t listedType;
        // Separate from listedType because the two differ in one row.
        std::int32_t badgeType;
    };
    // The row number is the category's identity: _buttons, _badges and the button handlers all use
    // it, so rows cannot be reordered alone.
    static const std::array<Category, kCategories> kCategoryTable;

    UserInfoViewAchievement() = default;
    // False when the layout could not be attached; nothing else is set up then.
    bool build();
    void buildItems();
    void openCategory(int index);
    void showMenu(bool menu);
    void refreshAfter(std::int32_t type, std::int32_t subType);

    engine::ui::Widget* _menu = nullptr;
    engine::ui::Widget* _listPanel = nullptr;
    engine::ui::ListView* _list = nullptr;
    engine::ui::ImageView* _caption = nullptr;
    TextWrapper _captionLabel;
    std::array<ButtonWrapper, kCategories> _buttons;
    // An entry is null where the layout lacks that badge.
    std::array<engine::ui::Widget*, kCategories> _badges{};
    ButtonWrapper _btnBack;
    // By type x 256 + subtype, one per achievement of the catalogue.
    std::map<std::int32_t, engine::RefPtr<AchievementItemView>> _items;
    // Null before the first update() and after onExit().
    engine::RefPtr<UserInfo> _record;
    NetHandlers _handlers;
};
