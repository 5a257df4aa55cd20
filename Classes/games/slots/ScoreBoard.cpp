/*
 * Counts a win up from 0 on a bitmap-digit label while the node grows, and fades it out on
 * request. The amount has to be set before show, which resets the board, makes it opaque and runs
 * a count whose updates go through showValue to the label. hide fades it once per show, since both
 * methods share the hidden flag.
 */
#include "games/slots/ScoreBoard.h"

#include "games/slots/NumIncreaseFromTo.h"

#include "core/Utility.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

#include <algorithm>

using ScoreBoard = SlotsComponent::ScoreBoard;

engine::RefPtr<ScoreBoard> ScoreBoard::create() {
    engine::RefPtr<ScoreBoard> board(new ScoreBoard());
    if (!board->init())
        return nullptr;
    return board;
}

bool ScoreBoard::init() {
    auto label = engine::Label::createWithCharMap(kDigits, kGlyphWidth, kGlyphHeight, kFirstGlyph);
    label->setAnchorPoint({0.5f, 0.5f});
    addChild(label);
    _label = label.get();
    setCascadeOpacityEnabled(true);
    reset();
    return true;
}

// A win of 12 counts for 1.2 seconds; from 30 up the cap of 3 seconds holds.
float ScoreBoard::countSeconds(std::int64_t score) {
    return std::min(static_cast<float>(score) / 10.0f, kLongestCount);
}

// Stopping the actions first keeps an unfinished count or fade from overwriting the fresh start
// values.
void ScoreBoard::reset() {
    stopAllActions();
    setScale(kStartScale);
    setOpacity(0);
    _label->setString("0");
    _label->setOpacity(getOpacity());
}

void ScoreBoard::showValue(std::int64_t value) {
    _label->setString(Utility::commaDivide(value));
    _label->setOpacity(getOpacity());
}

void ScoreBoard::show() {
    if (_finalScore <= 0)
        return;
    reset();
    _hidden = false;
    setOpacity(255);
    const float seconds = countSeconds(_finalScore);
    auto count = NumIncreaseFromTo::create(seconds, 0, _finalScore);
    count->setUpdateFunc([this](std::int64_t value) { showValue(value); });
    runAction(engine::Sequence::create({engine::Spawn::create({count, engine::ScaleTo::create(seconds, kEndScale)}),
                                        engine::DelayTime::create(kRestSeconds)}));
}

void ScoreBoard::hide() {
    if (_hidden)
        return;
    _hidden = true;
    if (getOpacity() != 0)
        runAction(engine::FadeOut::create(kFadeSeconds));
}
