#pragma once

#include "core/Items.h"
#include "ui/TextWrapper.h"

#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace engine::ui {
class ImageView;
class Text;
} // namespace engine::ui

// One gift, either for sale in the gift shop (selectable, with its price and display time) or
// received (with the giver's face, which opens the giver's profile). Selecting one item of the
// shop deselects every other.
class GiftItemView : public engine::ui::Layout {
public:
    using SelectCallback = std::function<void(std::int32_t itemId)>;
    static constexpr const char* kLayout = "GiftItem.json";
    static constexpr const char* kBackground = "GUI/GiftShop/Gift_List_BG.png";
    static constexpr const char* kBackgroundSelected = "GUI/GiftShop/Gift_List_BGSelect.png";
    static constexpr const char* kIconAnimation = "Animation0";

    static engine::RefPtr<GiftItemView> create();
    static void deselectAll();

    // Shop mode.
    void setItem(std::int32_t itemId, SelectCallback onSelect);
    // Received mode.
    void setItem(std::int32_t itemId, std::int32_t giverUid, const std::string& giverNickname, std::int32_t giverFace,
                 std::int32_t giverSex);
    // False, with nothing changed, for an item the catalogue lacks.
    bool setBasicInfo(std::int32_t itemId, Item& item);

    void onTouchItem(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onTouchFace(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

    bool isSelected() const { return _selected; }
    std::int32_t getItemId() const { return _itemId; }
    ~GiftItemView() override;
    void onExit() override;

private:
    GiftItemView() = default;
    bool init();
    void select(bool selected);
    void releaseAnimatedIcon();

    engine::ui::ImageView* _background = nullptr;
    engine::ui::Widget* _iconFrame = nullptr;
    engine::ui::ImageView* _icon = nullptr;
    TextWrapper _name;
    TextWrapper _desc;
    engine::ui::Widget* _properties = nullptr;
    engine::ui::Widget* _chip = nullptr;
    engine::ui::Text* _chipLabel = nullptr;
    engine::ui::Widget* _gold = nullptr;
    engine::ui::Text* _goldLabel = nullptr;
    engine::ui::Text* _labelTime = nullptr;
    engine::ui::Widget* _giver = nullptr;
    engine::ui::ImageView* _face = nullptr;
    engine::ui::Text* _nickName = nullptr;
    engine::RefPtr<engine::ui::Widget> _animatedIcon;

    std::int32_t _itemId = 0;
    std::int32_t _giverUid = 0;
    bool _selectable = false;
    bool _selected = false;
    SelectCallback _onSelect;

    // The shop's items, so that selecting one deselects the others.
    static inline std::set<GiftItemView*> _selectableViews;
};
