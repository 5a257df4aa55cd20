#pragma once

#include "games/slots/SlotsComponent.h"

#include "engine/base/Node.h"

#include <functional>
#include <set>
#include <vector>

// The five reels. A spin starts them together; a result stops them left to right, one a
// second after the other, and the finish callback runs once the last has landed.
class SlotsComponent::Reels3R5C : public engine::Node {
public:
    enum State { Idle = 0, Landing = 2 };
    using FinishCallback = std::function<void(engine::Node*)>;

    // Reel c takes its symbols this many seconds after the result times c.
    static constexpr float kHandOverStagger = 1.0f;

    static engine::RefPtr<Reels3R5C> create();

    // Ignored while a result is landing.
    void activateReels();
    // Ignored unless 15 symbols each 1..10.
    void finishWithSymbols(const Symbols& symbols);
    void setReelsWithSymbols(const Symbols& symbols);
    // Pulses the symbols of the given cells until the next spin.
    void showWinAnim(const std::set<int>& cells);
    void checkState(engine::Node* node);

    State getState() const { return _state; }
    const Symbols& getSymbols() const { return _symbols; }
    const std::vector<engine::RefPtr<Reel3R>>& getReels() const { return _reels; }

    FinishCallback finishCallback;

protected:
    Reels3R5C() = default;
    bool init();

private:
    void handOver(int column);
    static bool validCells(const std::set<int>& cells);

    State _state = Idle;
    Symbols _symbols;
    std::vector<engine::RefPtr<Reel3R>> _reels;
};
