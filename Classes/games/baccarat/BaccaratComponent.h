#pragma once

#include "engine/2d/Label.h"
#include "engine/2d/Scale9Sprite.h"
#include "engine/base/Node.h"
#include "engine/ui/Text.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// The pieces of the baccarat table that stand on their own: the cards (dealing, turning, the
// hands' points and the cut of a new shoe), the road of past results and the status line.
class BaccaratComponent {
public:
    using Cards = std::vector<unsigned char>;

    // Where the cards lie: the world positions of the six card markers ("card1_back" ..
    // "card6_back"), and on a face the places of its point and suit pictures.
    struct CardPlaces {
        std::array<engine::Vec2, 6> backs;
        engine::Vec2 point;
        engine::Vec2 suit;
        // Burnt cards of a new shoe lie this far apart, beside the second card's marker.
        float burnStep = 0;
    };

    // The cards on the table. They live in a card layer made on demand on the owner (the scene),
    // which carries the timetable of a deal: clearing the table removes the layer and with it
    // whatever the deal had still to show. The rest of a cut's timetable runs on the owner, so
    // that the layer's removal halfway never leaves a new shoe without its first betting.
    class CardTable {
    public:
        static constexpr int kLayerTag = 201;
        static constexpr int kCutCardTag = 202;
        static constexpr int kDeckTag = 203;
        static constexpr const char* kBack = "GUI/VideoPoker/vp-job___cardBack.png";
        static constexpr const char* kFace = "GUI/VideoPoker/vp-job___cardFront.png";
        static constexpr const char* kCutCard = "GUI/Baccarat/CutCard.png";
        static constexpr const char* kDealSound = "Sound/Poker_Fold.mp3";
        static constexpr const char* kTurnSound = "Sound/Poker_Flip.mp3";
        static constexpr float kFlySeconds = 0.5f;
        static constexpr float kTurnSeconds = 0.4f;
        static constexpr float kThirdCardSeconds = 0.3f;
        static constexpr float kClearSeconds = 0.4f;
        static constexpr float kDealEnd = 3.8f;
        static constexpr float kThirdCardPause = 2.0f;
        static constexpr float kCutStepSeconds = 0.8f;
        static constexpr int kDeckSpacing = 6;
        static constexpr int kCutMargin = 7;
        // Status codes shown while the cards move.
        static constexpr int kStatusCutting = 1;
        static constexpr int kStatusDealing = 2;
        static constexpr int kStatusThirdCard = 3;
        static constexpr int kStatusOff = -1;

        struct Events {
            // A card has reached the table from the shoe.
            std::function<void()> cardArrived;
            std::function<void(int code)> status;
        };

        void init(engine::Node* owner, const CardPlaces& places, engine::ui::Text* playerPoints,
                  engine::ui::Text* bankerPoints, Events events);

        // Deals both hands by the timetable and calls onEnd when the last points show. Nothing is
        // shown, and false returned, unless both hands hold at least two cards.
        bool effectStartGame(const Cards& player, const Cards& banker, std::function<void()> onEnd);
        // Seconds from the start of a deal to its end.
        static float dealSeconds(std::size_t playerCards, std::size_t bankerCards);

        // The cut of a new shoe, the first card turned and its burn; onEnd when the table is clear.
        void effectCutCard(unsigned char firstCard, std::function<void()> onEnd);

        // Every card leaves the table; the card layer goes once they are off.
        void clearAllCard();

        engine::Node* cardLayer() const;
        std::size_t cardCount() const { return tableCards.size(); }

    private:
        engine::Node* ensureCardLayer();
        void at(float seconds, std::function<void()> call);
        engine::Node* sendCardback(const engine::Vec2& position, float moveSeconds, float delay);
        engine::Node* createCard(unsigned char card, const engine::Vec2& position, bool visible);
        float startOrbitAction(engine::Node* face, engine::Node* back, float delay);
        void showPoints(engine::ui::Text* label, const Cards& cards, std::size_t count, float when);
        float dealThirdCard(engine::Node* secondFace, engine::Node* thirdFace, int secondMarker, int thirdMarker,
                            float when);
        void onCutEnd(int cutAt);
        void onTorgtherCard();
        void effectCutAndDisplay();
        void sendCutCard();
        engine::Vec2 offTable() const;

        engine::Node* owner = nullptr;
        CardPlaces places;
        engine::ui::Text* playerPoints = nullptr;
        engine::ui::Text* bankerPoints = nullptr;
        Events events;
        std::vector<engine::Node*> tableCards;
        std::vector<engine::Node*> deck;
        unsigned char firstCard = 0;
        std::function<void()> onCutDone;
    };

    // The row of past results along the bottom of the table, the newest kept in view.
    class Road {
    public:
        static constexpr int kLayerTag = 206;
        static constexpr int kLayerZ = 1;
        static constexpr float kFontSize = 20;

        void init(engine::Node* parent);
        // Ignores anything but a winning area.
        void addResult(int winArea);
        const std::vector<int>& history() const { return roadHistory; }
        engine::Node* layer() const { return roadLayer; }

    private:
        float cellWidth() const;

        engine::Node* parent = nullptr;
        engine::Node* roadLayer = nullptr;
        std::vector<int> roadHistory;
    };

    // A line in the middle of the table that says what the table waits for, its dots running.
    class StatusLine {
    public:
        static constexpr const char* kPanel = "GUI/Common/BG03.png";
        static constexpr float kStepSeconds = 0.5f;
        static constexpr float kMargin = 50;
        static constexpr int kZ = 2;
        static constexpr int kOff = -1;

        void init(engine::Node* owner, const engine::Size& size, const engine::Vec2& centre);
        // Codes 0..4; kOff hides the line.
        void setCurTextInfo(int code);
        int code() const { return statusText; }
        engine::Label* label() const { return text; }
        engine::Node* panel() const { return background; }
        // The strings key of a code; empty outside 0..4.
        static const char* key(int code);

    private:
        void updateChangeWord();

        engine::Node* owner = nullptr;
        engine::Scale9Sprite* background = nullptr;
        engine::Label* text = nullptr;
        float height = 0;
        int statusText = kOff;
        int dots = 0;
    };
};
