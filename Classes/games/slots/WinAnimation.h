#pragma once

#include "games/slots/SlotsComponent.h"

#include "engine/2d/Texture2D.h"
#include "engine/base/Node.h"
#include "engine/ui/Widget.h"

#include <cstdint>

// The celebration of a win: the amount counted up on the score board, and by the size of
// the win stars (small and medium wins, in two colours) or the big-win effect layout.
class SlotsComponent::WinAnimation : public engine::Node {
public:
    static constexpr const char* kStar1 = "GUI/Slots/star1.png";
    static constexpr const char* kStar2 = "GUI/Slots/star2.png";
    static constexpr const char* kEffectLayout = "Effect_Slots.json";
    // The board shows (opacity above 0) exactly while a win is celebrated.
    static constexpr const char* kScoreBoardName = "ScoreBoard";
    static constexpr const char* kEffectAnimation = "Animation0";
    static constexpr float kEffectBelow = 50;
    static constexpr float kEffectFadeSeconds = 2.0f;

    // No win: shows nothing until given one.
    static engine::RefPtr<WinAnimation> create() { return createWithWinInfo(0, 0); }
    // Null when a star picture is missing.
    static engine::RefPtr<WinAnimation> createWithWinInfo(int type, std::int64_t amount);

    void setWinInfo(int type, std::int64_t amount);
    void showAnimation();
    void stopAnimation();
    void onExit() override;

    ScoreBoard* getScoreBoard() const { return _board; }
    ParticleStars* getStars() const { return _stars; }
    ParticleRing* getRing() const { return _ring; }
    engine::ui::Widget* getEffect() const { return _effect; }

protected:
    WinAnimation() = default;
    bool initWithWinInfo(int type, std::int64_t amount);

private:
    void playBigWin();
    void playStars(engine::Texture2D* texture);

    int _type = 0;
    std::int64_t _amount = 0;
    engine::RefPtr<engine::Texture2D> _star1;
    engine::RefPtr<engine::Texture2D> _star2;
    ScoreBoard* _board = nullptr;
    ParticleStars* _stars = nullptr;
    ParticleRing* _ring = nullptr;
    engine::ui::Widget* _effect = nullptr;
};
