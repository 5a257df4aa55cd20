#pragma once

#include "core/UserInfo.h"
#include "ui/ButtonWrapper.h"

#include "engine/base/Layer.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine::ui {
class ImageView;
class Text;
} // namespace engine::ui

// The fortune tab of the profile: chips plus 1000 per gold, as a number and as the picture of
// its level, and pages that describe the levels. Only one's own fortune can be shared.
class UserInfoViewFortune : public engine::Layer {
public:
    static constexpr const char* kLayout = "UserInfoViewFortune.json";
    static constexpr std::int32_t kButtonGroup = 7;
    static constexpr int kPages = 13;

    static engine::RefPtr<UserInfoViewFortune> create();
    // "GUI/Fortune/CN<level in three digits>.jpg".
    static std::string picturePath(std::int32_t level);

    void reset();
    // Beside the frame update, which stays reachable.
    using engine::Node::update;
    void update(UserInfo* record);

    void onBtnMyFortune(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnMoreFortune(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnShare(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onPageEvent(engine::ui::PageView* sender, engine::ui::PageView::EventType type);

    void onExit() override;

private:
    UserInfoViewFortune() = default;
    bool build();
    void showPanel(bool mine);
    void showPageMarkers(std::size_t current);

    engine::ui::Widget* _myFortune = nullptr;
    engine::ui::Widget* _viewFortune = nullptr;
    engine::ui::ImageView* _image = nullptr;
    engine::ui::Text* _label = nullptr;
    engine::ui::PageView* _pageView = nullptr;
    std::array<engine::ui::ImageView*, kPages> _points{};
    ButtonWrapper _btnMyFortune;
    ButtonWrapper _btnViewFortune;
    ButtonWrapper _btnShare;
    engine::RefPtr<UserInfo> _record;
};
