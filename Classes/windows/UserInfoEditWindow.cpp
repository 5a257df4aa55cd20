// Sections: creation · showing · faces and sex · saving.

#include "windows/UserInfoEditWindow.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Loading.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "ui/MessageWindow.h"
#include "ui/TouchEnded.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"

#include <cstdio>

using engine::ui::Helper;
using engine::ui::PageView;
using engine::ui::Widget;

namespace {

constexpr const char* kRefreshKey = "UserInfoEditWindow::refresh";
constexpr const char* kSaveHandler = "UserInfoEditWindow::onMsgSetUserInfo";

} // namespace

// ---- creation ----

UserInfoEditWindow::UserInfoEditWindow() {
    // The popup itself, Close and Cancel share this handler, so each of them leaves without
    // sending anything.
    const auto close = [this](Widget* sender, Widget::TouchEventType type) { onBtnClose(sender, type); };
    Widget* root = Utility::popupWindowFromJsonFile(this, kLayout, close);
    _close.wrap(root, "Close", "", close);
    _cancel.wrap(root, "Cancel", "", close);
    _save.wrap(root, "Save", "", [this](Widget* sender, Widget::TouchEventType type) { onBtnSave(sender, type); });
    _gender.wrap(root, "Gender", "",
                 [this](Widget* sender, Widget::TouchEventType type) { onBtnGender(sender, type); });
    _leftArrow = Helper::seekWidgetByName(root, "Btn_LArrow");
    _rightArrow = Helper::seekWidgetByName(root, "Btn_RArrow");
    _pageView = Helper::seekWidgetByName<PageView>(Helper::seekWidgetByName(root, "PanelDragable"), "PageView");
    if (_pageView)
        _pageView->addEventListener([this](PageView* sender, PageView::EventType type) { onPageEvent(sender, type); });
    for (int i = 0; i < kFacePages; ++i) {
        char name[12];
        // Panels count from 1 and indices from 0: i = 0 gives "Panel01", i = 9 gives "Panel10".
        // That is seven characters and the terminator, within the twelve reserved.
        std::snprintf(name, sizeof name, "Panel%02d", i + 1);
        _faces[i] = Helper::seekWidgetByName<engine::ui::ImageView>(Helper::seekWidgetByName(_pageView, name), "Image");
    }
    wrapFields(root);
    showArrows(0);
}

void UserInfoEditWindow::wrapFields(Widget* root) {
    const struct {
        // A reference, so that wrap and setHint below act on the window's own fields and not on
        // copies.
        InputWrapper& field;
        const char* name;
        const char* hint;
    } fields[] = {
        {_nickName, "TextFieldNickName", "uie_nickname_hint"},    {_title, "TextFieldTitle", "uie_title_hint"},
        {_birthday, "TextFieldBirthday", "uie_birthday_hint"},    {_city, "TextFieldCity", "uie_city_hint"},
        {_signature, "TextFieldSignature", "uie_signature_hint"},
    };
    for (const auto& each : fields) {
        each.field.wrap(root, each.name, nullptr);
        each.field.setHint(each.hint);
    }
    // Titles are earned, not chosen.
    _title.setEnabled(false);
    _male = Helper::seekWidgetByName(root, "Male");
    _female = Helper::seekWidgetByName(root, "Female");
}

// ---- showing ----

void UserInfoEditWindow::show() {
    UserInfoEditWindow* window = instance();
    if (!window)
        return;
    // The profile is read into the fields kRefreshDelay (0.1 s) after opening, so what they hold
    // comes from the model at that moment.
    window->scheduleOnce([window](float dt) { window->refresh(dt); }, kRefreshDelay, kRefreshKey);
    window->fadeIn();
}

void UserInfoEditWindow::refresh(float) {
    loadFaces(me->sex);
    // Faces count from 1 and pages from 0, so face 3 scrolls to page 2. A face outside 1 to 10
    // leaves the page where it is; without the test, face 0 would turn into a huge unsigned index.
    if (_pageView && me->face >= 1 && me->face <= kFacePages)
        _pageView->scrollToPage(static_cast<std::size_t>(me->face - 1));
    _nickName.setString(me->nickname);
    _birthday.setString(me->birthday);
    _city.setString(me->city);
    _signature.setString(me->signature);
    // A sex other than 1 is shown as female, which matches the two values chosenSex can return.
    if (_male)
        _male->setVisible(me->sex == 1);
    if (_female)
        _female->setVisible(me->sex != 1);
}

// ---- faces and sex ----

void UserInfoEditWindow::loadFaces(std::int32_t sex) {
    for (int i = 0; i < kFacePages; ++i)
        Utility::loadFace(sex, i + 1, _faces[i]);
}

// The visible icon is the sole record of the choice. The model keeps its old sex while the player
// toggles, so onBtnSave can compare the two.
std::int32_t UserInfoEditWindow::chosenSex() const { return _male && _male->isVisible() ? 1 : 2; }

void UserInfoEditWindow::onBtnGender(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type) || !_male || !_female)
        return;
    const bool male = !_male->isVisible();
    _male->setVisible(male);
    _female->setVisible(!male);
    // The pictures depend on the sex, so all ten are reloaded. The page stays the same, and with
    // it the face number.
    loadFaces(chosenSex());
}

void UserInfoEditWindow::onPageEvent(PageView* sender, PageView::EventType type) {
    if (type == PageView::EventType::TURNING && sender)
        showArrows(sender->getCurrentPageIndex());
}

void UserInfoEditWindow::showArrows(std::size_t page) {
    // Page 0 dims the left arrow, and page 9 the right one, as 9 + 1 equals kFacePages. Pages in
    // between show both at full opacity.
    if (_leftArrow)
        _leftArrow->setOpacity(page == 0 ? kDimmedArrow : 255);
    if (_rightArrow)
        _rightArrow->setOpacity(page + 1 == kFacePages ? kDimmedArrow : 255);
}

// ---- saving ----

void UserInfoEditWindow::onBtnSave(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    msg_c2g_set_user_info change;
    // Page 2 stands for face 3. Without a page view the model's own face is used, so the
    // comparison below finds no change.
    const std::int32_t face = _pageView ? static_cast<std::int32_t>(_pageView->getCurrentPageIndex()) + 1 : me->face;
    if (face != me->face)
        change.set_face(face);
    if (_nickName.getStringValue() != me->nickname)
        change.set_nickname(_nickName.getStringValue());
    if (_birthday.getStringValue() != me->birthday)
        change.set_birthday(_birthday.getStringValue());
    // The model's sex is reduced to 1 or 2 first. A stored value such as 0, shown as female, would
    // otherwise count as a change the player never made.
    if (chosenSex() != (me->sex == 1 ? 1 : 2))
        change.set_sex(chosenSex());
    if (_city.getStringValue() != me->city)
        change.set_city(_city.getStringValue());
    if (_signature.getStringValue() != me->signature)
        change.set_signature(_signature.getStringValue());
    // A message with no field set serialises to zero bytes. Nothing is sent then, and no loading
    // indicator appears for a reply that would not come.
    if (change.ByteSizeLong() == 0)
        return;
    // Registered before the request goes out, so that its answer finds a handler. This window
    // listens only from a save until the answer or until it exits.
    _handlers.add(this, {ID1_CG_ACCOUNT, ID2_G2C_SET_USER_INFO, kSaveHandler, &UserInfoEditWindow::onMsgSetUserInfo});
    Net::instance().send(ID1_CG_ACCOUNT, ID2_C2G_SET_USER_INFO, 0, &change);
    Loading::show(this, kSaveTimeout, true, [this] { onSetUserInfoTimeout(); });
}

// The handler stays for a late answer.
void UserInfoEditWindow::onSetUserInfoTimeout() {
    // Only the waiting ends here. An answer after the timeout still reaches onMsgSetUserInfo and
    // shows the real outcome in a second message.
    Loading::hide(this);
    MessageWindow::showKey("uie_timeout");
}

void UserInfoEditWindow::onMsgSetUserInfo(const tagNetPacketHead* head) {
    Loading::hide(this);
    // One answer settles the save; the next save registers the handler again.
    _handlers.remove(ID1_CG_ACCOUNT, ID2_G2C_SET_USER_INFO);
    MessageWindow::showKey(head->code == common::code::kProfileSaved ? "uie_success" : "uie_failed");
}

void UserInfoEditWindow::onBtnClose(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        fadeOut();
}

void UserInfoEditWindow::onExit() {
    _handlers.clear();
    PopupWindow::onExit();
}
