/*
 * Runs the card table, the road of past results and the status line on a headless host whose clock
 * moves when a test advances it, and compares what is shown at chosen moments. The fixture gives
 * the card table two points labels and two callbacks, one counting arriving cards and one
 * collecting status codes. A test starts an effect, steps the clock, then reads the labels, the
 * children of the card layer and the recorded values. The scene is run on the host before a
 * component is initialised with it.
 */
#include "games/baccarat/BaccaratComponent.h"
#include "games/baccarat/BaccaratLogic.h"

#include "ClientResources.h"
#include "core/Strings.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Scene.h"
#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Cards = BaccaratComponent::Cards;
using CardTable = BaccaratComponent::CardTable;

// A card is one byte with the suit in the high four bits and the rank in the low four: S | K is
// 0x40 + 13 = 0x4D. The ace has rank 14, not 1.
constexpr unsigned char D = 0x10, C = 0x20, H = 0x30, S = 0x40;
constexpr unsigned char K = 13, A = 14;
constexpr double kFrame = engine::HeadlessHost::kFrame;

// A card table on a bare scene, its points labels, status codes and arriving cards recorded.
class CardTableTest : public ::testing::Test {
protected:
    CardTableTest() {
        scene = engine::Scene::create();
        // The labels start hidden, so shown() reports "-" until the table turns them on.
        for (auto* label : {&playerPoints, &bankerPoints}) {
            *label = engine::ui::Text::create("", "Arial", 36);
            (*label)->setVisible(false);
            scene->addChild(*label);
        }
        host.run(scene);
        BaccaratComponent::CardPlaces places;
        // The order matters: the last two places, 265 and 475, are where the timetable test
        // expects a card only when the player or the banker holds three.
        places.backs = {engine::Vec2(185, 785), {225, 785}, {395, 785}, {435, 785}, {265, 785}, {475, 785}};
        places.point = {28, 130};
        places.suit = {58, 76};
        places.burnStep = 29;
        table.init(scene.get(), places, playerPoints.get(), bankerPoints.get(),
                   {[this] { ++arrived; }, [this](int code) { statuses.push_back(code); }});
    }

    // Runs the clock to `seconds` after the start of the test's effect.
    void advanceTo(double seconds) {
        // Advances by the difference alone: from 1.9 to 2.41 the clock moves 0.51 s. The moments
        // given must not go backwards, and `elapsed` has to return to 0 when a new effect starts.
        host.advance(seconds - elapsed);
        elapsed = seconds;
    }
    std::string shown(const engine::RefPtr<engine::ui::Text>& label) const {
        return label->isVisible() ? label->getString() : "-";
    }
    // The visible cards lying at a place.
    int cardsAt(const engine::Vec2& place) const {
        int count = 0;
        // There is no layer while no cards are on the table, which counts as zero cards.
        if (engine::Node* layer = table.cardLayer()) {
            // Hidden cards are left out because a turned card and its hidden back can lie at the
            // same place. Half a point of tolerance absorbs rounding in the movement.
            for (const auto& card : layer->getChildren())
                count += card->isVisible() && card->getPosition().distance(place) < 0.5f;
        }
        return count;
    }

    // Members are destroyed in reverse order, so the table goes before the labels and the scene
    // whose raw pointers it was given, and the host goes last.
    engine::HeadlessHost host;
    test_support::ClientResources resources;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::ui::Text> playerPoints;
    engine::RefPtr<engine::ui::Text> bankerPoints;
    CardTable table;
    int arrived = 0;
    std::vector<int> statuses;
    double elapsed = 0;
};

TEST_F(CardTableTest, TheDealingTimetableWithAndWithoutThirdCards) {
    // Points keep only the last digit of the sum. In the second row 5 and 5 show 5, then 0, and
    // the third card, a ten, leaves the 0 standing.
    const struct {
        const char* coup;
        Cards player;
        Cards banker;
        // The points shown just after each moment of the timetable, player then banker.
        std::vector<std::pair<double, std::string>> shownAt;
        // The two card counts alone decide the length: 3.8 s for two cards each, 7.5 s when just
        // the player draws, 6.5 s when just the banker does, 8.2 s when both do.
        double end;
        // The codes must arrive in this order; 3 comes only in coups with a third card.
        std::vector<int> statuses;
        int cards;
    } cases[] = {
        {"9-K against A-8: naturals",
         {D | 9, S | K},
         {H | A, C | 8},
         {{1.9, "- -"}, {2.41, "9 -"}, {2.81, "9 -"}, {3.41, "9 1"}, {3.81, "9 9"}},
         3.8,
         {2, -1},
         4},
        {"5-5-10 draws, the banker stands on 7",
         {D | 5, C | 5, H | 10},
         {S | 7, D | K},
         {{2.41, "5 -"}, {2.81, "0 -"}, {3.81, "0 7"}, {6.41, "0 7"}, {6.51, "0 7"}},
         7.5,
         {2, -1, 3},
         5},
        {"the player stands on 6, the banker draws alone",
         {D | 6, C | K},
         {S | 2, D | 3, H | 4},
         {{3.81, "6 5"}, {6.41, "6 5"}, {6.51, "6 9"}},
         6.5,
         {2, -1, 3},
         5},
        {"both draw",
         {D | 2, C | 3, H | 4},
         {S | A, D | 2, C | 3},
         {{3.81, "5 3"}, {6.51, "9 3"}, {8.11, "9 3"}, {8.21, "9 6"}},
         8.2,
         {2, -1, 3},
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coup);
        // One table serves all the rows. The clock runs for a second before the counters are
        // reset, so whatever the last coup or the clearing still fires is not counted in the next
        // one. The labels are hidden by hand because the first row expects "- -" at its start.
        table.clearAllCard();
        host.advance(1.0);
        playerPoints->setVisible(false);
        bankerPoints->setVisible(false);
        arrived = 0;
        statuses.clear();
        elapsed = 0;
        int ended = 0;
        ASSERT_TRUE(table.effectStartGame(c.player, c.banker, [&] { ++ended; }));
        EXPECT_FLOAT_EQ(CardTable::dealSeconds(c.player.size(), c.banker.size()), static_cast<float>(c.end));
        for (const auto& [time, points] : c.shownAt) {
            advanceTo(time);
            EXPECT_EQ(shown(playerPoints) + " " + shown(bankerPoints), points) << "at " << time;
            // Samples close to the end or past it are left out, as the callback may already have
            // run: the first row's 3.81 lies after its end at 3.8.
            if (time < c.end - 0.05) {
                EXPECT_EQ(ended, 0) << "at " << time;
            }
        }
        // Two frames of slack let a callback due at the end moment run even if the frames do not
        // fall exactly on it.
        advanceTo(c.end + 2 * kFrame);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_EQ(arrived, c.cards) << "one card off the shoe per card dealt";
        EXPECT_EQ(cardsAt({265, 785}), c.player.size() > 2 ? 1 : 0) << "the second player card steps aside";
        EXPECT_EQ(cardsAt({475, 785}), c.banker.size() > 2 ? 1 : 0);
        EXPECT_EQ(cardsAt({225, 785}), 1) << "the backs are hidden once turned";
    }
}

TEST_F(CardTableTest, AHandOfFewerThanTwoCardsShowsNothing) {
    EXPECT_FALSE(table.effectStartGame({D | 5}, {S | 7, D | K}, [] {}));
    EXPECT_FALSE(table.effectStartGame({D | 5, C | 4}, {}, [] {}));
    // Gives anything a refused call might have scheduled the time to show itself.
    host.advance(5);
    EXPECT_EQ(table.cardLayer(), nullptr);
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(arrived, 0);
}

TEST_F(CardTableTest, ANewShoeIsCutThenItsFirstCardTurnsAndBurnsItsCount) {
    const struct {
        unsigned char first;
        int burnt;
    } cases[] = {{S | K, 10}, {H | A, 1}, {C | 6, 6}};
    // The rows share the table without clearing it, which works because each effect must leave no
    // layer and no cards behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        arrived = 0;
        statuses.clear();
        int ended = 0;
        table.effectCutCard(c.first, [&] { ++ended; });
        engine::Node* deck = table.cardLayer()->getChildByTag(CardTable::kDeckTag);
        ASSERT_NE(deck, nullptr);
        EXPECT_EQ(deck->getChildrenCount(), 41u + 1) << "(435 - 185) / 6 cards and the cut card";
        EXPECT_NE(deck->getChildByTag(CardTable::kCutCardTag), nullptr);
        // Code 1 is reported at once, before the clock has moved.
        EXPECT_EQ(statuses, (std::vector<int>{1}));
        // Long enough for the longest row, in which the king brings ten burnt cards after it, 11
        // arrivals in all.
        host.advance(25);
        EXPECT_EQ(arrived, 1 + c.burnt) << "the first card and the burn leave the shoe";
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(table.cardLayer(), nullptr) << "the table is clear for the first game";
        EXPECT_EQ(table.cardCount(), 0u);
    }
}

TEST_F(CardTableTest, TheCutCardSlidesBetweenTheCardsItPasses) {
    table.effectCutCard(S | 4, [] {});
    // These raw pointers are used only during the first 3 s, while the sweeps still run; the layer
    // that holds both nodes is gone once the effect ends.
    engine::Node* deck = table.cardLayer()->getChildByTag(CardTable::kDeckTag);
    engine::Node* cut = deck->getChildByTag(CardTable::kCutCardTag);
    std::vector<int> depths;
    // The four sweeps across the deck take 3.2 s.
    for (int step = 0; step < 30; ++step) {
        host.advance(0.1);
        depths.push_back(cut->getLocalZOrder());
        // The depth is the number of whole 6-point steps from x = 435: at x = 400, 35 / 6 gives 5.
        // It has to be right at each sample, or the cut card would be drawn over the wrong cards.
        EXPECT_EQ(cut->getLocalZOrder(), static_cast<int>(std::fabs(cut->getPositionX() - 435) / 6));
    }
    // The far turning point is card 41 - 7 = 34. One less is accepted because the samples, 0.1 s
    // apart, can miss the exact turn.
    EXPECT_GE(*std::max_element(depths.begin(), depths.end()), 41 - 7 - 1) << "from card 7 to card n - 7 and back";
}

TEST(BaccaratRoad, ResultsLineUpInCellsAndTheNewestStaysInView) {
    engine::HeadlessHost host;
    test_support::ClientResources resources;
    auto scene = engine::Scene::create();
    host.run(scene);
    BaccaratComponent::Road road;
    road.init(scene.get());
    road.addResult(BaccaratLogic::kNoArea);
    EXPECT_EQ(road.layer(), nullptr) << "no road entry for a game nobody played";
    for (int win : {BaccaratLogic::kPlayer, BaccaratLogic::kBanker, BaccaratLogic::kTie})
        road.addResult(win);
    ASSERT_NE(road.layer(), nullptr);
    EXPECT_EQ(road.layer()->getTag(), BaccaratComponent::Road::kLayerTag);
    std::vector<std::string> texts;
    float cell = 0;
    for (int index = 0; index < 3; ++index) {
        auto* label = dynamic_cast<engine::Label*>(road.layer()->getChildByTag(index));
        ASSERT_NE(label, nullptr);
        texts.push_back(label->getString());
        // The cell width is taken from the second label, so the position check proves something
        // for the first, which must be at 0, and for the third, which must be at twice the width.
        if (index == 1)
            cell = label->getPositionX();
        EXPECT_FLOAT_EQ(label->getPositionX(), cell * index);
        EXPECT_FLOAT_EQ(label->getPositionY(), 0);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{Strings::instance().val("ba_player") + " ",
                                               Strings::instance().val("ba_banker") + " ",
                                               Strings::instance().val("ba_tie") + " "}));
    EXPECT_EQ(dynamic_cast<engine::Label*>(road.layer()->getChildByTag(0))->getTextColor().r, 220) << "player red";
    EXPECT_EQ(dynamic_cast<engine::Label*>(road.layer()->getChildByTag(2))->getTextColor().g, 170) << "tie green";
    // Guards the division by `cell` below.
    ASSERT_GT(cell, 0);
    EXPECT_FLOAT_EQ(road.layer()->getPositionX(), 0);

    // Five entries more than the 640 points can hold, three of which are already there. With a
    // cell of 50 that would be 12 + 5 = 17 entries and a layer at 640 - 850 = -210.
    const int count = static_cast<int>(640 / cell) + 5;
    for (int n = 3; n < count; ++n)
        road.addResult(BaccaratLogic::kBanker);
    EXPECT_FLOAT_EQ(road.layer()->getPositionX(), 640 - cell * count) << "the newest entry ends at the right edge";
    // Entries that have scrolled out of view stay in the history, while the kNoArea call at the
    // start left nothing in it.
    EXPECT_EQ(road.history().size(), static_cast<std::size_t>(count));
}

TEST(BaccaratStatusLine, TheTextRunsItsDotsEveryHalfSecondUntilItGoesOff) {
    engine::HeadlessHost host;
    test_support::ClientResources resources;
    auto scene = engine::Scene::create();
    host.run(scene);
    BaccaratComponent::StatusLine line;
    line.init(scene.get(), {420, 56}, {320, 480});
    EXPECT_FALSE(line.panel()->isVisible());
    line.setCurTextInfo(2);
    const std::string text = Strings::instance().val("ba_Sending");
    // The first text is taken before the clock moves, so the four steps after it show one, two and
    // three dots and then the bare text again.
    std::vector<std::string> shown{line.label()->getString()};
    for (int step = 0; step < 4; ++step) {
        host.advance(0.5);
        shown.push_back(line.label()->getString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{text, text + ". ", text + ". . ", text + ". . . ", text}));
    EXPECT_TRUE(line.panel()->isVisible());
    // The panel's width follows the current text with 50 points to spare, while its height stays
    // as given to init.
    EXPECT_FLOAT_EQ(line.panel()->getContentSize().width, line.label()->getContentSize().width + 50);
    EXPECT_FLOAT_EQ(line.panel()->getContentSize().height, 56);

    line.setCurTextInfo(BaccaratComponent::StatusLine::kOff);
    EXPECT_FALSE(line.panel()->isVisible());
    EXPECT_FALSE(line.label()->isVisible());
    EXPECT_EQ(line.label()->getString(), "");
    // Two half-second periods pass, so a timer still running would have written a text again.
    host.advance(1.0);
    EXPECT_EQ(line.label()->getString(), "") << "the dots stop with the line";
}

} // namespace
