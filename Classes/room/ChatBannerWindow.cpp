/*
 * Builds a strip and a label when the window is constructed, then replays one timed fade sequence
 * on the window for each new line. The static show() gets the window from instance(), passes the
 * text to showLine() and plays the popup sound; with no window the line is dropped.
 */
#include "room/ChatBannerWindow.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Director.h"

ChatBannerWindow::ChatBannerWindow() {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    _strip = engine::LayerColor::create({0, 0, 0, kStripOpacity}, visible.width, kHeight);
    _strip->setAnchorPoint({0, 0});
    _strip->setPosition(0, visible.height - kHeight);
    addChild(_strip);

    _label = engine::Label::createWithSystemFont("", kFont, kFontSize, {visible.width, kFontSize},
                                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    _label->setAnchorPoint({0, 0});
    // The box is 24 high and placed by its bottom edge, so it spans 32 to 8 below the top, centred
    // in the 40-high strip.
    _label->setPosition(0, visible.height - kLabelTopGap);
    addChild(_label);

    setOpacity(0);
}

void ChatBannerWindow::show(const std::string& text) {
    ChatBannerWindow* banner = instance();
    if (!banner)
        return;
    banner->showLine(text);
    playPopupSound();
}

void ChatBannerWindow::showLine(const std::string& text) {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    _label->setDimensions(visible.width, kFontSize);
    _label->setString(text);
    // Without this, a line arriving 1.2 seconds into the previous one would be hidden by the old
    // sequence 0.8 seconds later.
    stopAllActions();
    runAction(engine::Sequence::create({engine::Show::create(), engine::FadeIn::create(kFadeInSeconds),
                                        engine::DelayTime::create(kShownSeconds),
                                        engine::FadeOut::create(kFadeOutSeconds), engine::Hide::create()}));
}
