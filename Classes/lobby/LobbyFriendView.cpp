/*
 * Builds one friend tile from the layout file and fills it with the caller's values. create runs
 * init, which finds the widgets and hooks the touch; setData then supplies the data, and the id it
 * stores is what a later touch passes to the profile window.
 */
#include "lobby/LobbyFriendView.h"

#include "core/Utility.h"
#include "ui/LayoutContent.h"
#include "ui/TouchEnded.h"
#include "windows/UserInfoWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"

using engine::ui::Helper;
using engine::ui::Widget;

engine::RefPtr<LobbyFriendView> LobbyFriendView::create() {
    engine::RefPtr<LobbyFriendView> view(new LobbyFriendView());
    view->init();
    return view;
}

bool LobbyFriendView::init() {
    Widget* root = LayoutContent::attach(this, kLayout);
    // Returning here leaves the three widget pointers null, which is why setData tests them before
    // use.
    if (!root)
        return false;
    _face = Helper::seekWidgetByName<engine::ui::Button>(root, "Face");
    _name = Helper::seekWidgetByName<engine::ui::Text>(root, "Name");
    _mask = Helper::seekWidgetByName(root, "Mask");
    if (_face)
        _face->addTouchEventListener(
            [this](Widget* sender, Widget::TouchEventType type) { onTouchFace(sender, type); });
    return true;
}

// An online friend leaves the mask as the layout has it.
void LobbyFriendView::setData(std::int32_t uid, std::int32_t sex, std::int32_t face, const std::string& nickname,
                              e_friend_state state) {
    // Stored whether or not the widgets were found, so getUid still answers.
    _uid = uid;
    if (_face)
        _face->loadTextureNormal(Utility::facePath(sex, face));
    if (_name)
        _name->setString(nickname);
    if (_mask && state == offline)
        _mask->setVisible(true);
}

void LobbyFriendView::onTouchFace(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        UserInfoWindow::show(_uid);
}
