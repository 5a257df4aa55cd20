/*
 * Shows a player's fortune as a picture and a number, next to a paged view of the fortune
 * pictures. build() wires the layout, reset() returns to the first panel and page, and update()
 * fills in a player and decides which controls are usable. The two tab buttons swap the panels
 * through showPanel, while page turns move the row of point markers. Call reset() before update(),
 * because both set the checked state of the first tab.
 */
#include "windows/UserInfoViewFortune.h"

#include "core/Config.h"
#include "ui/LayoutContent.h"
#include "ui/TouchEnded.h"
#include "windows/ShareFortuneWindow.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <cstdio>

using engine::ui::Helper;
using engine::ui::PageView;
using engine::ui::Widget;

namespace {

constexpr const char* kPointCurrent = "GUI/VIP/Point_1.png";
constexpr const char* kPointOther = "GUI/VIP/Point_2.png";

} // namespace

engine::RefPtr<UserInfoViewFortune> UserInfoViewFortune::create() {
    engine::RefPtr<UserInfoViewFortune> view(new UserInfoViewFortune());
    view->build();
    return view;
}

std::string UserInfoViewFortune::picturePath(std::int32_t level) {
    char path[32];
    // Level 7 gives "GUI/Fortune/CN007.jpg". Even the longest int fits the 32 bytes, and the
    // return copies the text into a string before the buffer goes away.
    std::snprintf(path, sizeof path, "GUI/Fortune/CN%03i.jpg", level);
    return path;
}

bool UserInfoViewFortune::build() {
    Widget* root = LayoutContent::attach(this, kLayout);
    if (!root)
        return false;
    _myFortune = Helper::seekWidgetByName(root, "MyFortune");
    _viewFortune = Helper::seekWidgetByName(root, "ViewFortune");
    _image = Helper::seekWidgetByName<engine::ui::ImageView>(root, "ImageView");
    _label = Helper::seekWidgetByName<engine::ui::Text>(root, "LabelFortune");
    _pageView = Helper::seekWidgetByName<PageView>(root, "PageView");
    if (_pageView)
        _pageView->addEventListener([this](PageView* sender, PageView::EventType type) { onPageEvent(sender, type); });
    Widget* points = Helper::seekWidgetByName(root, "Points");
    for (int i = 0; i < kPages; ++i) {
        char name[8];
        // "Point01" is seven characters, which with the terminator fills the buffer exactly; a
        // page number of three digits would be cut short.
        std::snprintf(name, sizeof name, "Point%02i", i + 1);
        _points[i] = Helper::seekWidgetByName<engine::ui::ImageView>(points, name);
    }
    _btnMyFortune.wrap(
        root, "BtnMyFortune", "", [this](Widget* sender, Widget::TouchEventType type) { onBtnMyFortune(sender, type); },
        "GUI/Common/Btn_Left.png", "GUI/Common/Btn_LeftSelect.png");
    _btnViewFortune.wrap(
        root, "BtnViewFortune", "",
        [this](Widget* sender, Widget::TouchEventType type) { onBtnMoreFortune(sender, type); },
        "GUI/Common/Btn_Right.png", "GUI/Common/Btn_RightSelect.png");
    // Both tabs get the same group number, and the one passed true matches the panel reset()
    // shows.
    _btnMyFortune.setGroup(kButtonGroup, true);
    _btnViewFortune.setGroup(kButtonGroup, false);
    _btnShare.wrap(root, "BtnShare", "",
                   [this](Widget* sender, Widget::TouchEventType type) { onBtnShare(sender, type); });
    // The markers otherwise follow page turns, so the first page has to be marked by hand.
    showPageMarkers(0);
    return true;
}

void UserInfoViewFortune::reset() {
    showPanel(true);
    _btnMyFortune.setChecked(true);
    if (_pageView)
        _pageView->scrollToPage(0);
    // Set directly, so the markers are right even without a page view to report a turn.
    showPageMarkers(0);
}

void UserInfoViewFortune::update(UserInfo* record) {
    if (!record)
        return;
    _record = engine::RefPtr<UserInfo>(record);
    const bool own = record->uid == me->uid;
    // For another player the tab loses its check and both tabs are disabled, so the panel stays as
    // reset() left it. A reset() after this would check the tab again.
    if (!own)
        _btnMyFortune.setChecked(false);
    _btnMyFortune.setEnabled(own);
    _btnViewFortune.setEnabled(own);
    _btnShare.setVisible(own);
    // Picture and number both come from the record's chips and gold: the level picks the image,
    // the fortune itself is the label.
    if (_image)
        _image->loadTexture(picturePath(Config::fortuneLevel(record->chips, record->gold)));
    if (_label)
        _label->setString(std::to_string(Config::fortune(record->chips, record->gold)));
}

void UserInfoViewFortune::showPanel(bool mine) {
    if (_myFortune)
        _myFortune->setVisible(mine);
    if (_viewFortune)
        _viewFortune->setVisible(!mine);
}

void UserInfoViewFortune::onBtnMyFortune(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        showPanel(true);
}

void UserInfoViewFortune::onBtnMoreFortune(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        showPanel(false);
}

void UserInfoViewFortune::onBtnShare(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        ShareFortuneWindow::show();
}

void UserInfoViewFortune::onPageEvent(PageView* sender, PageView::EventType type) {
    // Other page events are ignored; the index is read from the page view that sent the event.
    if (type == PageView::EventType::TURNING && sender)
        showPageMarkers(sender->getCurrentPageIndex());
}

void UserInfoViewFortune::showPageMarkers(std::size_t current) {
    // Every marker is redrawn, so the previously current one returns to the plain picture without
    // being remembered.
    for (std::size_t i = 0; i < _points.size(); ++i) {
        if (_points[i])
            _points[i]->loadTexture(i == current ? kPointCurrent : kPointOther);
    }
}

void UserInfoViewFortune::onExit() {
    // Releases the player's record while off stage; update() supplies one again.
    _record = nullptr;
    engine::Layer::onExit();
}
