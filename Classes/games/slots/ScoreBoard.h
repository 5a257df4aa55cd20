#pragma once

#include "games/slots/SlotsComponent.h"

#include "engine/2d/Label.h"
#include "engine/base/Node.h"

#include <cstdint>

// The amount won, counted up from 0 while the board grows, then left on show until hidden.
class SlotsComponent::ScoreBoard : public engine::Node {
public:
    static constexpr const char* kDigits = "GUI/Slots/numMap.png";
    static constexpr int kGlyphWidth = 44;
    static constexpr int kGlyphHeight = 68;
    static constexpr char kFirstGlyph = ',';
    static constexpr float kStartScale = 0.2f;
    static constexpr float kEndScale = 0.8f;
    // The count takes a tenth of a second per chip, at most this long.
    static constexpr float kLongestCount = 3.0f;
    static constexpr float kRestSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.5f;

    static engine::RefPtr<ScoreBoard> create();

    void setFinalScore(std::int64_t amount) { _finalScore = amount; }
    std::int64_t getFinalScore() const { return _finalScore; }
    void show();
    void hide();
    void reset();

    bool isHidden() const { return _hidden; }
    engine::Label* getLabel() const { return _label; }
    static float countSeconds(std::int64_t score);

protected:
    ScoreBoard() = default;
    bool init();

private:
    void showValue(std::int64_t value);

    engine::Label* _label = nullptr;
    std::int64_t _finalScore = 0;
    bool _hidden = true;
};
