#pragma once

#include "games/slots/SlotsComponent.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Node.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// One reel: three symbols showing, and while it spins an unbroken column of blurred symbols
// running down through the window. Every sprite is made when the reel is built and reused:
// 25 blur sprites, and 3 for each symbol; a sprite not in use is parked off the reel.
class SlotsComponent::Reel3R : public engine::Node {
public:
    enum State { Idle = 0, Spinning = 1, Landing = 2 };
    using FinishCallback = std::function<void(engine::Node*)>;

    static constexpr int kBlurSprites = 25;
    static constexpr int kSpritesPerSymbol = 3;
    static constexpr int kStripLength = 10;
    // One speed for every move down: 1000 points a second.
    static constexpr float kOpeningDrop = 380;
    static constexpr float kOpeningSeconds = 0.38f;
    static constexpr float kStripDrop = 1235;
    static constexpr float kStripSeconds = 1.235f;
    static constexpr float kStripStart = 190;
    // A strip follows the one before this much later, so the column has no gap.
    static constexpr float kCycleSeconds = 0.95f;
    static constexpr float kLandingDrop = 285;
    static constexpr float kLandingSeconds = 0.785f;
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseSeconds = 0.5f;
    static constexpr const char* kStopSound = "Sound/Slots/reelStop.mp3";
    static constexpr const char* kWildStopSound = "Sound/Slots/reelWildStop.mp3";

    // Null unless all three symbols are 1..10.
    static engine::RefPtr<Reel3R> createWithSymbols(int top, int middle, int bottom);

    void activateReel();
    // Takes effect only while spinning: the next strip brings these symbols in and stops.
    void finishWithSymbols(int top, int middle, int bottom);
    // Shows the symbols at once and ends any spin; ignored unless all are 1..10.
    void setShowingSymbols(int top, int middle, int bottom);
    void showWinAnim(bool top, bool middle, bool bottom);

    void setFinishCallback(FinishCallback callback) { _finishCallback = std::move(callback); }
    State getState() const { return _state; }
    const std::array<int, kRows>& getShowingSymbols() const { return _showingSymbols; }
    // The sprites of the three rows while they rest, top first.
    std::vector<engine::Sprite*> showingSprites() const;
    std::size_t blurPoolSize() const { return _blurPool.size(); }
    std::size_t inFlightCount() const { return _inFlight.size(); }
    std::size_t unusedSymbolSprites(int symbol) const;

    static engine::Vec2 parkedPosition() { return {-200, -200}; }
    static float rowY(int row) { return kRowSpacing - kRowSpacing * static_cast<float>(row); }

protected:
    Reel3R() = default;
    bool initWithSymbols(int top, int middle, int bottom);

private:
    static constexpr int kCycleTag = 1;

    void moveDownSymbolsUntilFinish();
    void scheduleNextCycle();
    void launchStrip();
    void bringInTargets();
    void land();
    void updateShowingSymbols();
    engine::Sprite* getUnusedSymbol(int symbol);
    engine::Sprite* makeSprite(int symbol);
    void park(engine::Sprite* sprite);
    void returnBlur(engine::Sprite* sprite);
    void returnSymbol(int symbol, engine::Sprite* sprite);
    static bool allSymbols(int top, int middle, int bottom);

    State _state = Idle;
    std::array<int, kRows> _showingSymbols{1, 1, 1};
    std::array<int, kRows> _targetSymbols{1, 1, 1};
    bool _finishing = false;
    std::vector<std::pair<int, engine::Sprite*>> _showing;
    // Symbol sprites still running out of the window after a spin began.
    std::vector<std::pair<int, engine::Sprite*>> _leaving;
    std::deque<engine::Sprite*> _blurPool;
    std::vector<engine::Sprite*> _inFlight;
    std::map<int, std::vector<engine::Sprite*>> _symbolPool;
    FinishCallback _finishCallback;
};
