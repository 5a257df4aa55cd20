/*
 * Runs the five reels as one machine: a spin starts them together, and a result is handed to them
 * column by column. Symbols travel as one flat list, row after row, so column c owns entries c, c
 * + kColumns and c + 2 * kColumns. The set is landing from the moment a result is accepted until
 * checkState() finds every reel idle, which runs the finish callback, or until
 * setReelsWithSymbols() cuts it short.
 */
#include "games/slots/Reels3R5C.h"

#include "games/slots/Reel3R.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

#include <algorithm>

using Reels3R5C = SlotsComponent::Reels3R5C;

engine::RefPtr<Reels3R5C> Reels3R5C::create() {
    engine::RefPtr<Reels3R5C> reels(new Reels3R5C());
    if (!reels->init())
        return nullptr;
    return reels;
}

bool Reels3R5C::init() {
    _symbols.resize(kCells);
    std::generate(_symbols.begin(), _symbols.end(), randomOrdinarySymbol);
    for (int column = 0; column < kColumns; ++column) {
        auto reel =
            Reel3R::createWithSymbols(_symbols[column], _symbols[column + kColumns], _symbols[column + 2 * kColumns]);
        if (!reel)
            return false;
        reel->setPosition(cellPosition(column).x, 0);
        reel->setFinishCallback([this](engine::Node* node) { checkState(node); });
        addChild(reel);
        _reels.push_back(reel);
    }
    return true;
}

void Reels3R5C::setReelsWithSymbols(const Symbols& symbols) {
    if (!isResult(symbols))
        return;
    // Drops hand-overs still waiting on their delay, which would otherwise pass symbols to the
    // reels during a later spin.
    stopAllActions();
    _symbols = symbols;
    _state = Idle;
    for (int column = 0; column < kColumns; ++column)
        _reels[column]->setShowingSymbols(symbols[column], symbols[column + kColumns], symbols[column + 2 * kColumns]);
}

void Reels3R5C::activateReels() {
    if (_state == Landing)
        return;
    // Resting on the same symbols again also stops a previous win's pulse.
    setReelsWithSymbols(_symbols);
    for (const auto& reel : _reels)
        reel->activateReel();
}

void Reels3R5C::finishWithSymbols(const Symbols& symbols) {
    if (!isResult(symbols))
        return;
    _state = Landing;
    _symbols = symbols;
    handOver(0);
    for (int column = 1; column < kColumns; ++column) {
        // Column 1 gets its symbols after 1 second and column 4 after 4; handOver() reads _symbols
        // only when the delay ends.
        runAction(engine::Sequence::create({engine::DelayTime::create(kHandOverStagger * static_cast<float>(column)),
                                            engine::CallFunc::create([this, column] { handOver(column); })}));
    }
}

void Reels3R5C::handOver(int column) {
    _reels[column]->finishWithSymbols(_symbols[column], _symbols[column + kColumns], _symbols[column + 2 * kColumns]);
    // A reel that is not spinning ignores the symbols, so this does not rely on its callback alone
    // to notice that all are at rest.
    checkState(_reels[column].get());
}

void Reels3R5C::checkState(engine::Node*) {
    if (_state != Landing)
        return;
    const bool allIdle = std::all_of(_reels.begin(), _reels.end(), [](const engine::RefPtr<Reel3R>& reel) {
        return reel->getState() == Reel3R::Idle;
    });
    if (!allIdle)
        return;
    // Set before the callback, because activateReels() refuses to start while the state is
    // Landing.
    _state = Idle;
    if (finishCallback)
        finishCallback(this);
}

bool Reels3R5C::validCells(const std::set<int>& cells) {
    // The set is sorted, so its first and last elements bound the rest.
    return !cells.empty() && cells.size() <= kCells && *cells.begin() >= 0 && *cells.rbegin() < kCells;
}

void Reels3R5C::showWinAnim(const std::set<int>& cells) {
    if (!validCells(cells) || _reels.size() != kColumns)
        return;
    for (int column = 0; column < kColumns; ++column) {
        _reels[column]->showWinAnim(cells.count(column) != 0, cells.count(column + kColumns) != 0,
                                    cells.count(column + 2 * kColumns) != 0);
    }
}
