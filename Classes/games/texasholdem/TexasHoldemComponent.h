#pragma once

#include "ui/TouchDragListener.h"

#include "engine/2d/Label.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItemImage.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Node.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The widgets of the Texas Hold'em table. Each is a node the room drives; none talks to the
// network. Chip amounts are always written in the short chip form.
class TexasHoldemComponent {
public:
    static constexpr const char* kFont = "Arial";

    // A playing card: a face (with its point and suit sprites) and a back, from frames of the card
    // atlas. Tinting the card tints all of them.
    class PokerCard : public engine::Node {
    public:
        static constexpr float kPointX = 18;
        static constexpr float kPointY = 118;
        static constexpr engine::Color3B kGrayTint{166, 166, 166};

        static engine::RefPtr<PokerCard> createWithSpriteFrame(const std::string& face, const std::string& back,
                                                               const std::string& point, const std::string& suit);

        // Squares both sides (a flip in progress stops) and shows the chosen one.
        void setFaceUp(bool up);
        // Flips to the other side in `seconds`; the flag turns at once.
        void turnOverWithDuration(float seconds);
        void setGray(bool gray);

        bool isFaceUp() const { return _faceUp; }
        bool isGray() const { return _gray; }
        // 0 and 0: unknown.
        int getCardSuit() const { return _suit; }
        int getCardPoint() const { return _point; }
        void rememberCard(int suit, int point) {
            _suit = suit;
            _point = point;
        }

        engine::Sprite* getFace() const { return _faceSprite; }
        engine::Sprite* getBack() const { return _backSprite; }
        engine::Sprite* getPointSprite() const { return _pointSprite; }
        engine::Sprite* getSuitSprite() const { return _suitSprite; }

    private:
        PokerCard() = default;
        bool initWithSpriteFrame(const std::string& face, const std::string& back, const std::string& point,
                                 const std::string& suit);

        engine::Sprite* _faceSprite = nullptr;
        engine::Sprite* _backSprite = nullptr;
        engine::Sprite* _pointSprite = nullptr;
        engine::Sprite* _suitSprite = nullptr;
        int _suit = 0;
        int _point = 0;
        bool _faceUp = false;
        bool _gray = false;
    };

    // Dresses cards from card bytes. Creating it loads the card atlas into the frame cache.
    class PokerCardsFactory {
    public:
        static constexpr const char* kAtlas = "GUI/TexasHoldem/poker.plist";
        static constexpr const char* kFaceFrame = "poker_face.png";
        static constexpr const char* kBackFrame = "poker_back.png";

        PokerCardsFactory();

        engine::RefPtr<PokerCard> getUnKnownCard() const;
        engine::RefPtr<PokerCard> getCard(unsigned char card) const;
        // An invalid byte, or the card it already shows, changes nothing; the side shown stays.
        void setCard(PokerCard* card, unsigned char byte) const;
        void setCardUnKnown(PokerCard* card) const;

        // Red and black frame names of a point (0 unknown, 2..14, 15 joker).
        static const std::pair<const char*, const char*>& pointFrames(int point);
        static const char* suitFrame(int suit);
    };

    // An action button (Type 0) or a pre-selection check box (Type 1): one picture button with a
    // text; the check box adds a box with a tick. The callback gets the button itself.
    class OperationButton : public engine::Node {
    public:
        enum Type { Action = 0, PreSelect = 1 };
        using Callback = std::function<void(OperationButton*)>;

        static constexpr const char* kBoxPicture = "GUI/TexasHoldem/checkBox.png";
        static constexpr const char* kTickPicture = "GUI/TexasHoldem/check.png";
        static constexpr float kFontSize = 20;
        static constexpr float kPreSelectTextX = 20;
        static constexpr float kBoxX = -36;
        static constexpr std::uint8_t kDisabledOpacity = 150;

        static engine::RefPtr<OperationButton> create(const std::string& picture, const std::string& text,
                                                      Callback callback, Type type);

        void setOpString(const std::string& text);
        void setCallback(Callback callback) { _callback = std::move(callback); }
        // Check boxes only; an action button is never checked.
        void setChecked(bool checked);
        bool isChecked() const { return _type == PreSelect && _checked; }
        void setEnabled(bool enabled);
        bool isEnabled() const { return _enabled; }

        Type getType() const { return _type; }
        const std::string& getOpString() const { return _label->getString(); }
        engine::MenuItemImage* getItem() const { return _item; }
        // Runs the callback as a touch on the picture would.
        void press();

    private:
        OperationButton() = default;
        bool init(const std::string& picture, const std::string& text, Callback callback, Type type);

        Type _type = Action;
        Callback _callback;
        engine::Menu* _menu = nullptr;
        engine::MenuItemImage* _item = nullptr;
        engine::Label* _label = nullptr;
        engine::Sprite* _tick = nullptr;
        bool _checked = false;
        bool _enabled = true;
    };

    // The vertical raise slider: a ball dragged along a 288-point track picks an amount between
    // the minimum and the maximum in steps of the stride; at the maximum it says "all in".
    class RaiseSlider : public engine::Node {
    public:
        static constexpr float kBottom = -166;
        static constexpr float kTop = 122;
        static constexpr float kTrack = kTop - kBottom;
        static constexpr float kBallX = 50;
        static constexpr float kArrowX = -22;
        static constexpr float kAllInY = 164;
        static constexpr int kTouchPriority = -1;
        static constexpr const char* kTrackPicture = "GUI/TexasHoldem/sliderBg.png";
        static constexpr const char* kBallPicture = "GUI/TexasHoldem/sliderBall.png";
        static constexpr const char* kArrowPicture = "GUI/TexasHoldem/sliderArrow.png";

        static engine::RefPtr<RaiseSlider> create();
        // Null when max < min.
        static engine::RefPtr<RaiseSlider> create(std::int64_t min, std::int64_t max, std::int64_t stride);

        // Ignored when max < min; the display waits for reset().
        void setMinValueAndMaxValue(std::int64_t min, std::int64_t max);
        void setStride(std::int64_t stride) { _stride = stride; }
        std::int64_t getCurrentValue() const { return _current; }
        std::int64_t getMinValue() const { return _min; }
        std::int64_t getMaxValue() const { return _max; }
        std::int64_t getStride() const { return _stride; }
        bool isDragging() const { return _dragging; }
        // Back to the minimum; a single possible amount shows at the top with "all in".
        void reset();

        // The amount for a position of `percent` along the track: the nearer of the two stride
        // multiples (counted from zero) around it, ties to the lower, the ends always reachable;
        // -1 for an inverted range or a percentage outside 0..100.
        static std::int64_t syncCurrentValue(std::int64_t min, std::int64_t max, std::int64_t stride, float percent);

        engine::Sprite* getTrack() const { return _track; }
        engine::Sprite* getBall() const { return _ball; }
        engine::Sprite* getArrow() const { return _arrow; }
        engine::Label* getMinLabel() const { return _minLabel; }
        engine::Label* getMaxLabel() const { return _maxLabel; }
        engine::Label* getAllInLabel() const { return _allInLabel; }
        engine::Label* getValueLabel() const { return _valueLabel; }

        void onEnter() override;
        void onExit() override;

    private:
        RaiseSlider() = default;
        bool init(std::int64_t min, std::int64_t max, std::int64_t stride);
        void build();
        void placeHandle(float y);
        void showCurrent();

        bool onTouchBegan(engine::Touch* touch);
        void onTouchMoved(engine::Touch* touch);
        void onTouchEnded(engine::Touch* touch);
        void dragTo(const engine::Vec2& worldPoint);

        std::int64_t _min = 0;
        std::int64_t _max = 0;
        std::int64_t _stride = 1;
        std::int64_t _current = 0;
        float _grabOffset = 0;
        bool _dragging = false;
        engine::Sprite* _track = nullptr;
        engine::Sprite* _ball = nullptr;
        engine::Sprite* _arrow = nullptr;
        engine::Label* _minLabel = nullptr;
        engine::Label* _maxLabel = nullptr;
        engine::Label* _allInLabel = nullptr;
        engine::Label* _valueLabel = nullptr;
        TouchDragListener _listener;
    };

    // The row of pots: the main pot above, the side pots in a row centred under it. New pots fade
    // in while the others slide to their new places.
    class Pots : public engine::Node {
    public:
        static constexpr int kMaxPots = 6;
        static constexpr float kSpacing = 90;
        static constexpr float kMoveSeconds = 0.5f;
        static constexpr float kFontSize = 22;
        static constexpr const char* kPicture = "GUI/TexasHoldem/pot.png";
        static const std::array<engine::Vec2, kMaxPots> _bornPos;

        static engine::RefPtr<Pots> create();

        void resetPotsPos();
        void clearAll();
        void setPots();
        // In the node's space; (0, 0) for an index without a shown pot.
        engine::Vec2 getPositionOfPot(int index) const;
        static void cleanUpEmptyPotsInfo(std::vector<std::int64_t>& pots);
        // Ignored when it shows what is shown already or more than six pots.
        void updateWithChips(const std::vector<std::int64_t>& pots);

        const std::vector<std::int64_t>& getPots() const { return _pots; }
        engine::Sprite* getDisplay(int index) const { return _displays[index]; }
        engine::Label* getLabel(int index) const { return _labels[index]; }

    private:
        Pots() = default;
        bool init();
        // Where display i stands among n shown pots.
        static engine::Vec2 rowPosition(int i, int n);

        std::vector<std::int64_t> _pots;
        std::array<engine::Sprite*, kMaxPots> _displays{};
        std::array<engine::Label*, kMaxPots> _labels{};
    };
};
