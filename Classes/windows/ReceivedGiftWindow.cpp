/*
 * Slides a gift banner in at the top right and out again, and turns a touch on it into a visit to
 * the own profile. The constructor parks the picture at hiddenPlace, show runs one sequence of
 * moves from there, and leave cuts that sequence short and parks the picture again. Both ends of
 * the slide derive from hiddenPlace.
 */
#include "windows/ReceivedGiftWindow.h"

#include "core/UserInfo.h"
#include "ui/TouchEnded.h"
#include "windows/UserInfoWindow.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/ui/ImageView.h"

using engine::ui::Widget;

ReceivedGiftWindow::ReceivedGiftWindow() {
    auto picture = engine::ui::ImageView::create(kPicture);
    // A plain pointer without ownership; it stays valid while the picture remains a child of the
    // window. It has to be set before hiddenPlace is called, which reads the picture's size.
    _picture = picture.get();
    _picture->setName(kPictureName);
    _picture->setAnchorPoint({0, 0});
    _picture->setPosition(hiddenPlace());
    _picture->setTouchEnabled(true);
    _picture->addTouchEventListener([this](Widget* sender, Widget::TouchEventType type) { onTouchGift(sender, type); });
    addChild(picture);
}

// Just above the top edge.
engine::Vec2 ReceivedGiftWindow::hiddenPlace() const {
    // With a visible size of 1280 by 720 and a picture 200 by 80, x is 1280 - 50 - 200 = 1030 and
    // y is 720; show then slides it down to y 640.
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    return {visible.width - kRightInset - _picture->getContentSize().width, visible.height};
}

void ReceivedGiftWindow::show() {
    ReceivedGiftWindow* window = instance();
    if (!window)
        return;
    // Undoes the setVisible(false) of leave, without which a banner touched once would never be
    // seen again.
    window->setVisible(true);
    window->setOpacity(255);
    engine::ui::ImageView* picture = window->_picture;
    const engine::Vec2 hidden = window->hiddenPlace();
    const engine::Vec2 shown(hidden.x, hidden.y - picture->getContentSize().height);
    // A gift may arrive while the banner is still moving; without this, two sequences would pull
    // at the same picture.
    picture->stopAllActions();
    picture->runAction(engine::Sequence::create({
        engine::MoveTo::create(kSlideSeconds, shown),
        engine::DelayTime::create(kWaitSeconds),
        engine::MoveTo::create(kSlideSeconds, hidden),
    }));
    playPopupSound();
}

void ReceivedGiftWindow::onTouchGift(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    leave();
    UserInfoWindow::show(me);
    UserInfoWindow::showGift();
}

// At once: the banner lies above the profile it opens, over its close button, and would
// take the touches meant for it for as long as it stayed.
void ReceivedGiftWindow::leave() {
    _picture->stopAllActions();
    _picture->setPosition(hiddenPlace());
    setVisible(false);
}
