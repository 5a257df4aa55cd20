#pragma once

#include "net/NetHandlers.h"
#include "ui/ButtonWrapper.h"
#include "ui/InputWrapper.h"
#include "ui/PopupWindow.h"

#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"

#include <array>
#include <cstdint>

namespace engine::ui {
class ImageView;
} // namespace engine::ui

struct tagNetPacketHead;

// The own profile's editor: face (ten per sex, one page each), nickname, birthday, sex, city
// and signature. Saving sends only what differs from the player model; the server's answer
// reaches the model through the reply's pre-handler.
class UserInfoEditWindow : public PopupWindow<UserInfoEditWindow, 10003> {
public:
    static constexpr const char* kLayout = "UserInfoEdit.json";
    static constexpr int kFacePages = 10;
    static constexpr float kRefreshDelay = 0.1f;
    static constexpr int kSaveTimeout = 5;
    // Opacity of an arrow with no page beyond it.
    static constexpr std::uint8_t kDimmedArrow = 80;

    static void show();

    void refresh(float dt);
    void onBtnGender(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onPageEvent(engine::ui::PageView* sender, engine::ui::PageView::EventType type);
    void onBtnSave(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnClose(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onSetUserInfoTimeout();
    void onMsgSetUserInfo(const tagNetPacketHead* head);

    void onExit() override;

private:
    friend class PopupWindow<UserInfoEditWindow, 10003>;

    UserInfoEditWindow();
    void wrapFields(engine::ui::Widget* root);
    void loadFaces(std::int32_t sex);
    void showArrows(std::size_t page);
    std::int32_t chosenSex() const;

    ButtonWrapper _close;
    ButtonWrapper _cancel;
    ButtonWrapper _save;
    ButtonWrapper _gender;
    engine::ui::Widget* _leftArrow = nullptr;
    engine::ui::Widget* _rightArrow = nullptr;
    engine::ui::PageView* _pageView = nullptr;
    std::array<engine::ui::ImageView*, kFacePages> _faces{};
    InputWrapper _nickName;
    InputWrapper _title;
    InputWrapper _birthday;
    InputWrapper _city;
    InputWrapper _signature;
    engine::ui::Widget* _male = nullptr;
    engine::ui::Widget* _female = nullptr;
    NetHandlers _handlers;
};
