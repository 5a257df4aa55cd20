#pragma once

#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"

#include <string>

// The widgets of the video poker table.
class VideoPokerComponent {
public:
    // One of the five cards: the touchable card widget "card_%d" with its back, its face (point
    // and suit pictures on it), the "held" mark, and the highlight effect shown on the face
    // when the card is part of a win. A card is held exactly when its mark is visible.
    class CardSlot {
    public:
        static constexpr const char* kHighlightLayout = "Effect_VP_XZ%d.json";
        static constexpr int kHighlightZ = 3;
        static constexpr int kHighlightTagBase = 105;
        static constexpr float kHighlightUnitTime = 0.04f;
        static constexpr float kRaise = 10;
        static constexpr float kFlipHalfSeconds = 0.2f;
        static constexpr const char* kFlipSound = "GUI/VideoPoker/Poker_Flip.mp3";

        // The point picture of a card byte; empty for a joker.
        static std::string pointPicture(unsigned char card);
        static std::string suitPicture(unsigned char card);

        // n is 1..5. False when the layout lacks one of the card's widgets.
        bool wrap(engine::Node* root, int n, engine::ui::Widget::TouchCallback onTouch);

        bool isHeld() const;
        void setHeld(bool held);
        // The back alone, face and mark hidden, ready to be turned over.
        void showBack();
        void showFace();
        void loadPictures(unsigned char card);
        // Turns the card from the side shown to the other after `delay` seconds, in two
        // quarter turns, with the flip sound at the start.
        void flip(float delay);

        // Lifts the card to show it is part of a win, with its highlight running.
        void raise();
        void lower();

        engine::ui::Widget* widget() const { return _card; }

    private:
        void buildHighlight(int n);
        void showHighlight(bool shown);

        engine::ui::Widget* _card = nullptr;
        engine::ui::Widget* _back = nullptr;
        engine::ui::Widget* _front = nullptr;
        engine::ui::ImageView* _point = nullptr;
        engine::ui::ImageView* _suit = nullptr;
        engine::ui::Widget* _hold = nullptr;
        engine::ui::Widget* _highlight = nullptr;
    };
};
