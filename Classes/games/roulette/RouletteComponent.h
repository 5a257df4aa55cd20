#pragma once

#include "engine/2d/Sprite.h"
#include "engine/base/Node.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The widgets of the roulette room.
class RouletteComponent {
public:
    // The wheel with its ball. It waits above the screen; a spin slides it to the middle,
    // sends the ball round the track and into the pocket of the result while the wheel turns
    // the other way, and slides it back out.
    class Roulette : public engine::Node {
    public:
        static constexpr const char* kWheelPicture = "GUI/Roulette/Roulette.png";
        static constexpr const char* kLightPicture = "GUI/Roulette/Roulette_Light.png";
        static constexpr const char* kBallPicture = "GUI/Roulette/Roulette_WheelBall.png";
        static constexpr const char* kSpinSound = "Sound/Roulette_WheelSpin.mp3";
        static constexpr const char* kDropSound = "Sound/Roulette_BallDrop.mp3";
        static constexpr int kTrails = 3;
        static constexpr float kTrackRadius = 260;
        static constexpr float kPocketRadius = 130;
        static constexpr float kSlideSeconds = 2;
        static constexpr float kLandedAt = 8;
        static constexpr float kSpinSeconds = 12;
        static constexpr float kBallSeconds = 7;

        static engine::RefPtr<Roulette> create(const engine::Vec2& home);

        void setAngleMap(std::map<int, float> angles) { _angles = std::move(angles); }
        void resetRoulette();
        // `onLanded` runs 8 s after the start, with the ball at rest, `onDone` at the end, 12 s
        // after it, with the wheel back in its start pose. Ignored unless 1 <= number <= 38.
        void rollToNumber(int number, std::function<void()> onLanded, std::function<void()> onDone);

        // The ball's path: two laps of the track, then a spiral into the pocket ring that ends
        // where the ball comes to rest on screen, `rest` degrees clockwise from 12 o'clock.
        static std::vector<engine::Vec2> lapPoints();
        static std::vector<engine::Vec2> spiralPoints(int rest);
        // How far the wheel turns, beyond whole turns, to bring the pocket at `angle` to `rest`.
        static int turnOffset(int rest, float angle);

        engine::Sprite* wheel() const { return _wheel; }
        engine::Sprite* ball() const { return _ball; }
        engine::Node* pocketMarker() const { return _pocket; }
        const std::vector<engine::Sprite*>& trails() const { return _trails; }

    private:
        Roulette() = default;
        bool init(const engine::Vec2& home);
        void spinWheel(int offset);
        void runBall(int rest);
        void landBall();
        void wobbleBall();
        void stopSpinSound();

        engine::Vec2 _home;
        engine::Sprite* _wheel = nullptr;
        std::vector<engine::Sprite*> _trails;
        engine::Node* _pocket = nullptr;
        engine::Sprite* _light = nullptr;
        engine::Sprite* _ball = nullptr;
        int _spinSound = -1;
        float _theta = 0;
        std::map<int, float> _angles;
    };

    // The number that came up, on its colour, fading in and out over 3 s.
    class ResultBoard : public engine::Node {
    public:
        static constexpr const char* kBackground = "GUI/Roulette/Win_BG%d.png";
        static constexpr const char* kFrame = "GUI/Roulette/WinBG.png";
        static constexpr const char* kDigits = "GUI/Roulette/Win.png";
        static constexpr float kShowSeconds = 3;

        // Null unless 1 <= number <= 38 and colour is 1 (black), 2 (red) or 3 (green).
        static engine::RefPtr<ResultBoard> createWithResult(int number, int colour);
        void showResult(std::function<void()> done);

        const std::string& text() const { return _text; }

    private:
        ResultBoard() = default;
        bool initWithResult(int number, int colour);
        std::string _text;
    };

    // The local player's win in large rolling digits.
    class Counter : public engine::Node {
    public:
        static constexpr const char* kLayout = "Effect_LP.json";
        static constexpr const char* kGlyphs = "GUI/Roulette/NumCounter.png";
        static constexpr float kGlyphWidth = 108;
        static constexpr float kGlyphHeight = 98;
        static constexpr float kSlotWidth = 60;

        using Callback = std::function<void(Counter*)>;

        // Null for an amount of 0 or less.
        static engine::RefPtr<Counter> createWithNum(std::int64_t amount, Callback callback);
        void showCounter();
        void startCount();
        void onExit() override;

        // The x of the first character's slot for a text of `length` characters.
        static float firstSlotX(int length) { return 30 - kSlotWidth * (length / 2) - 30 * (length % 2); }
        // One sprite per character, null where the glyph sheet has none.
        const std::vector<engine::Sprite*>& slots() const { return _slots; }

    private:
        Counter() = default;
        bool initWithNum(std::int64_t amount, Callback callback);
        static engine::Rect glyphRect(char c);

        engine::ui::Widget* _layout = nullptr;
        std::string _text;
        std::vector<engine::Sprite*> _slots;
        Callback _callback;
    };

    // Dims the table while no bets are taken.
    class WaitingImage : public engine::Node {
    public:
        static constexpr const char* kPicture = "GUI/Roulette/Waiting_Bg.png";
        static constexpr std::uint8_t kDim = 150;

        static engine::RefPtr<WaitingImage> createWithVisibleSize(const engine::Size& size);

    private:
        WaitingImage() = default;
        bool init(const engine::Size& size);
    };

    // A winning chip grows into a stack, one chip per unit of its odds, and flies to the seat.
    class ChipsEffect {
    public:
        static constexpr const char* kSmallWinSound = "Sound/Chips_WinSmall.mp3";
        static constexpr const char* kLargeWinSound = "Sound/Chips_WinLarge.mp3";
        static constexpr float kDoneSeconds = 2;

        // Nothing happens for a chip outside the scene graph.
        static void showChipsEffect(engine::Sprite* chip, signed char multiplier, const engine::Vec2& target,
                                    std::function<void()> done);
    };
};
