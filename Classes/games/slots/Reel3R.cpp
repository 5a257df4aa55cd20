/*
 * Runs one reel with a fixed set of sprites that circulate between pools and the screen.
 * activateReel drops the resting symbols out and launches strips of random symbols, one per cycle,
 * until finishWithSymbols has stored a result; the next cycle then sends a last strip with the
 * targets behind it, and land puts the reel to rest and calls the finish callback. The state goes
 * from Idle to Spinning to Landing and back to Idle. A sprite in use is listed in _showing,
 * _leaving or _inFlight, so that setShowingSymbols can collect it at any moment.
 */
#include "games/slots/Reel3R.h"

#include "games/slots/Sound.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"

#include <algorithm>

using Reel3R = SlotsComponent::Reel3R;
using engine::Sprite;

engine::RefPtr<Reel3R> Reel3R::createWithSymbols(int top, int middle, int bottom) {
    engine::RefPtr<Reel3R> reel(new Reel3R());
    if (!reel->initWithSymbols(top, middle, bottom))
        return nullptr;
    return reel;
}

bool Reel3R::allSymbols(int top, int middle, int bottom) {
    return isSymbol(top) && isSymbol(middle) && isSymbol(bottom);
}

bool Reel3R::initWithSymbols(int top, int middle, int bottom) {
    if (!allSymbols(top, middle, bottom))
        return false;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSymbolAtlas);
    for (int i = 0; i < kBlurSprites; ++i)
        _blurPool.push_back(makeSprite(randomOrdinarySymbol()));
    for (int symbol = 1; symbol <= kWild; ++symbol) {
        for (int i = 0; i < kSpritesPerSymbol; ++i)
            _symbolPool[symbol].push_back(makeSprite(symbol));
    }
    _showingSymbols = {top, middle, bottom};
    updateShowingSymbols();
    return true;
}

// The sprite becomes a child of the reel for good; the pools and lists only pass plain pointers
// around.
Sprite* Reel3R::makeSprite(int symbol) {
    auto sprite = Sprite::createWithSpriteFrameName(symbolFrame(symbol));
    addChild(sprite);
    park(sprite.get());
    return sprite.get();
}

// Parked sprites are also hidden, so that a reel at rest draws three sprites and not 55.
void Reel3R::park(Sprite* sprite) {
    sprite->setPosition(parkedPosition());
    sprite->setScale(1);
    sprite->setVisible(false);
}

void Reel3R::returnBlur(Sprite* sprite) {
    park(sprite);
    _inFlight.erase(std::remove(_inFlight.begin(), _inFlight.end(), sprite), _inFlight.end());
    // Returned sprites go in at the front while launchStrip takes from the back, so the one that
    // has waited longest is used next.
    _blurPool.push_front(sprite);
}

void Reel3R::returnSymbol(int symbol, Sprite* sprite) {
    park(sprite);
    _symbolPool[symbol].push_back(sprite);
}

// Takes the sprite out of its pool, so the caller must record it and hand it back later through
// returnSymbol. Null means an unknown symbol or that all its sprites are in use.
Sprite* Reel3R::getUnusedSymbol(int symbol) {
    const auto found = _symbolPool.find(symbol);
    if (!isSymbol(symbol) || found == _symbolPool.end() || found->second.empty())
        return nullptr;
    Sprite* sprite = found->second.back();
    found->second.pop_back();
    return sprite;
}

std::size_t Reel3R::unusedSymbolSprites(int symbol) const {
    const auto found = _symbolPool.find(symbol);
    return found == _symbolPool.end() ? 0 : found->second.size();
}

std::vector<Sprite*> Reel3R::showingSprites() const {
    std::vector<Sprite*> sprites;
    for (const auto& [symbol, sprite] : _showing)
        sprites.push_back(sprite);
    return sprites;
}

// ---- resting ----

void Reel3R::updateShowingSymbols() {
    // Everything on screen goes back first, so that the new rows can draw on full pools, even for
    // a symbol that was already showing.
    for (const auto& [symbol, sprite] : _showing)
        returnSymbol(symbol, sprite);
    for (const auto& [symbol, sprite] : _leaving)
        returnSymbol(symbol, sprite);
    _showing.clear();
    _leaving.clear();
    // returnBlur removes the sprite from _inFlight itself, which is what ends this loop.
    while (!_inFlight.empty())
        returnBlur(_inFlight.back());
    for (int row = 0; row < kRows; ++row) {
        Sprite* sprite = getUnusedSymbol(_showingSymbols[row]);
        if (!sprite)
            continue;
        _showing.emplace_back(_showingSymbols[row], sprite);
        sprite->setPosition(0, rowY(row));
        sprite->setVisible(true);
    }
}

void Reel3R::setShowingSymbols(int top, int middle, int bottom) {
    if (!allSymbols(top, middle, bottom))
        return;
    _state = Idle;
    // The pending strip and the pending landing carry the same tag, so this cancels whichever is
    // waiting.
    stopActionByTag(kCycleTag);
    // Has to happen before the sprites are collected: a move left running would end in its
    // callback and put the same sprite into the pool a second time.
    for (const auto& child : getChildren())
        child->stopAllActions();
    _showingSymbols = {top, middle, bottom};
    updateShowingSymbols();
}

void Reel3R::showWinAnim(bool top, bool middle, bool bottom) {
    // Rows index _showing directly below, and it is shorter than three when a pool had no sprite
    // for a row.
    if (_state != Idle || _showing.size() != kRows)
        return;
    const bool flags[kRows] = {top, middle, bottom};
    for (int row = 0; row < kRows; ++row) {
        if (!flags[row])
            continue;
        auto pulse = engine::Sequence::create(
            {engine::ScaleTo::create(kPulseSeconds, kPulseScale), engine::ScaleTo::create(kPulseSeconds, 1.0f)});
        _showing[row].second->runAction(engine::RepeatForever::create(pulse));
    }
}

// ---- spinning ----

void Reel3R::activateReel() {
    if (_state != Idle)
        return;
    _state = Spinning;
    _finishing = false;
    for (const auto& [symbol, sprite] : _showing) {
        // Ownership of the drop passes to _leaving, so a reel that is set to rest in mid-drop
        // still gets these sprites back. Otherwise each returns itself once its move is done.
        _leaving.emplace_back(symbol, sprite);
        const int leavingSymbol = symbol;
        Sprite* leavingSprite = sprite;
        sprite->runAction(engine::Sequence::create(
            {engine::MoveBy::create(kOpeningSeconds, {0, -kOpeningDrop}), engine::CallFunc::create([=, this] {
                 const auto entry = std::make_pair(leavingSymbol, leavingSprite);
                 _leaving.erase(std::remove(_leaving.begin(), _leaving.end(), entry), _leaving.end());
                 returnSymbol(leavingSymbol, leavingSprite);
             })}));
    }
    _showing.clear();
    moveDownSymbolsUntilFinish();
}

void Reel3R::moveDownSymbolsUntilFinish() {
    // launchStrip takes sprites without checking, so a whole strip must be available here. The
    // Idle check keeps a stopped reel from launching.
    if (_state == Idle || _blurPool.size() < kStripLength)
        return;
    launchStrip();
    // The request to finish is only looked at here, between strips, so a result that arrives in
    // mid-cycle waits for the next one.
    if (_finishing)
        bringInTargets();
    else
        scheduleNextCycle();
}

void Reel3R::scheduleNextCycle() {
    auto next = engine::Sequence::create(
        {engine::DelayTime::create(kCycleSeconds), engine::CallFunc::create([this] { moveDownSymbolsUntilFinish(); })});
    next->setTag(kCycleTag);
    runAction(next);
}

void Reel3R::launchStrip() {
    for (int i = 0; i < kStripLength; ++i) {
        Sprite* sprite = _blurPool.back();
        _blurPool.pop_back();
        _inFlight.push_back(sprite);
        // The sprites are stacked upwards one row apart and all fall the same distance in the same
        // time, so the strip moves as one piece.
        sprite->setPosition(0, kStripStart + kRowSpacing * static_cast<float>(i));
        sprite->setVisible(true);
        sprite->runAction(engine::Sequence::create({engine::MoveBy::create(kStripSeconds, {0, -kStripDrop}),
                                                    engine::CallFunc::create([this, sprite] { returnBlur(sprite); })}));
    }
}

// The three symbols of the result ride in right behind the last strip and settle with a
// slight overshoot.
void Reel3R::bringInTargets() {
    for (int row = 0; row < kRows; ++row) {
        Sprite* sprite = getUnusedSymbol(_targetSymbols[row]);
        if (!sprite)
            continue;
        _showing.emplace_back(_targetSymbols[row], sprite);
        // Starts above its row by exactly the distance it will fall, so it comes to rest on
        // rowY(row). The delay of one cycle lets the last strip go ahead.
        sprite->setPosition(0, rowY(row) + kLandingDrop);
        sprite->setVisible(true);
        sprite->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kCycleSeconds),
             engine::EaseBackOut::create(engine::MoveBy::create(kLandingSeconds, {0, -kLandingDrop}))}));
    }
    // Waits as long as a target's delay and fall together, so land runs when the symbols have
    // arrived.
    auto landing = engine::Sequence::create(
        {engine::DelayTime::create(kCycleSeconds + kLandingSeconds), engine::CallFunc::create([this] { land(); })});
    landing->setTag(kCycleTag);
    runAction(landing);
}

void Reel3R::land() {
    // One wild among the three targets is enough for the special stop sound.
    const bool wild = std::find(_targetSymbols.begin(), _targetSymbols.end(), kWild) != _targetSymbols.end();
    Sound::getInstance().playSound(wild ? kWildStopSound : kStopSound);
    const std::array<int, kRows> targets = _targetSymbols;
    // Also returns the state to Idle, before the callback, so the callback may start the reel
    // again at once.
    setShowingSymbols(targets[0], targets[1], targets[2]);
    if (_finishCallback)
        _finishCallback(this);
}

void Reel3R::finishWithSymbols(int top, int middle, int bottom) {
    // Ignored unless the reel is spinning. Since the state changes to Landing below, a second
    // result cannot replace the first.
    if (_state != Spinning || !allSymbols(top, middle, bottom))
        return;
    _targetSymbols = {top, middle, bottom};
    _state = Landing;
    // Nothing moves yet; the running cycle picks the flag up in moveDownSymbolsUntilFinish.
    _finishing = true;
}
