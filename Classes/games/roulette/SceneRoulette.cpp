// Sections: creation · entering and leaving · the table · the chip board · dragging chips ·
// the round (room information, new round, betting over) · bets, moves and take-backs · the spin
// and the payout · players and attributes · history.

#include "games/roulette/SceneRoulette.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "room/Flight.h"
#include "ui/MessageWindow.h"

#include "engine/2d/Menu.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Touch.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

using engine::RefPtr;
using engine::Vec2;

namespace {

// onEnter adds these as soon as the scene is entered. The message that begins a round has its own
// entry below, which updateRoomInfo adds.
const NetHandlers::Entry<SceneRoulette> kRouletteHandlers[] = {
    {ID1_CG_ROULETTE, ID2_G2C_ROULETTE_ROOM_INFO, "SceneRoulette::updateRoomInfo", &SceneRoulette::updateRoomInfo},
    {ID1_CG_ROULETTE, ID2_G2C_ROULETTE_BET, "SceneRoulette::updatePlayerBet", &SceneRoulette::updatePlayerBet},
    {ID1_CG_ROULETTE, ID2_G2C_ROULETTE_CHANGE_BET, "SceneRoulette::updatePlayerChangeBet",
     &SceneRoulette::updatePlayerChangeBet},
    {ID1_CG_ROULETTE, ID2_G2C_ROULETTE_UNDO_BET, "SceneRoulette::updatePlayerUndoBet",
     &SceneRoulette::updatePlayerUndoBet},
    {ID1_CG_ROULETTE, ID2_G2C_ROULETTE_BET_OVER, "SceneRoulette::playerBetOver", &SceneRoulette::playerBetOver},
    {ID1_CG_ROULETTE, ID2_G2C_ROULETTE_ROLL, "SceneRoulette::showResults", &SceneRoulette::showResults},
};
// Heard only once the table's state is known, so that a new round never comes before it.
const NetHandlers::Entry<SceneRoulette> kNewRoundHandler = {
    ID1_CG_ROULETTE, ID2_G2C_ROULETTE_BEGIN, "SceneRoulette::startNewGame", &SceneRoulette::startNewGame};

constexpr const char* kTablePicture = "GUI/Roulette/Roulette_BG.jpg";
constexpr const char* kBottomPicture = "GUI/Room/Room_Bottom.png";
constexpr const char* kStripPicture = "GUI/Roulette/SelectMask.png";
constexpr const char* kReadyPicture = "GUI/Roulette/Button_ReadyNormal.png";
constexpr const char* kReadyPressedPicture = "GUI/Roulette/Button_ReadySelected.png";
constexpr const char* kRingPicture = "GUI/Roulette/Circle.png";
constexpr const char* kChipValuePicture = "GUI/Roulette/ChipValue.png";
constexpr float kBoardValueSize = 18;
constexpr int kValueTag = 1;
constexpr const char* kHighlightPicture = "GUI/Roulette/NumSelected.png";
constexpr const char* kChipPicture = "GUI/Room/Chip_%d.png";
constexpr const char* kAreaFont = "黑体";
// Names of the chips on the table, for scripts that look for them.
constexpr const char* kOwnChipName = "OwnChip";
constexpr const char* kOtherChipName = "OtherChip";
constexpr const char* kNumberFont = "Arial";

constexpr const char* kBetLargeSound = "Sound/Chips_BetLarge.mp3";
constexpr const char* kBetSmallSound = "Sound/Chips_BetSmall.mp3";
constexpr const char* kPickUpSound = "Sound/Chips_PickUp.mp3";
constexpr const char* kPreloadedSounds[] = {
    kBetLargeSound,
    kBetSmallSound,
    kPickUpSound,
    RouletteComponent::ChipsEffect::kLargeWinSound,
    RouletteComponent::ChipsEffect::kSmallWinSound,
    RouletteComponent::Roulette::kDropSound,
    RouletteComponent::Roulette::kSpinSound,
};

constexpr const char* kAreaNames[] = {"red", "black", "even", "odd", "1st", "2nd", "3rd"};
// A cell of the highlight sheet is 68 by 50 with six cells to a row; buildHighlights works out the
// cell of each number from these values.
constexpr float kHighlightWidth = 68;
constexpr float kHighlightHeight = 50;
constexpr int kHighlightColumns = 6;
constexpr float kLabelMargin = 4;
constexpr float kHistoryRight = 20;
constexpr float kHistoryStep = 30;
const Vec2 kReadyPlace(56, 102);
const Vec2 kSeatChipOffset(70, 70);
const Vec2 kTakeBackStart(50, 50);
constexpr Flight::Times kChipFlightTimes{0, SceneRoulette::kChipFlight, 0, 0};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kDimmed{100, 100, 100};
// Black numbers show white on the black strip below the table, where black would not be seen.
constexpr engine::Color4B kHistoryBlack{235, 235, 235, 255};
constexpr engine::Color4B kHistoryRed{230, 40, 40, 255};
constexpr engine::Color4B kHistoryGreen{40, 200, 90, 255};

// lrand48 yields 0 to 2^31 - 1, so the quotient can be 0 but never 1, which is the range
// takeChipColour asks for.
double uniform() { return static_cast<double>(lrand48()) / 2147483648.0; }

engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }

std::string text(const char* key) { return Strings::instance().val(key); }

engine::Size visibleSize() { return engine::Director::getInstance().getVisibleSize(); }

bool contains(const std::vector<int>& slots, int slot) {
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

} // namespace

// ---- creation ----

RefPtr<SceneRoulette> SceneRoulette::create() {
    // The result is null when the base room fails or the interface file lacks a seat point; the
    // RefPtr then lets go of the half-built scene.
    RefPtr<SceneRoulette> scene(new SceneRoulette());
    if (!scene->init())
        return nullptr;
    return scene;
}

bool SceneRoulette::init() {
    if (!Room::init())
        return false;
    if (!loadInfoFromFile())
        return false;
    // The steps from here on build upon each other. The own seat needs its colour before
    // buildBoard and buildDraggedChip make chips of it, the chip values must be known before the
    // board prints them, and the table's labels and highlights need the geometry read above.
    chipValues = RouletteLogic::chipValues(me->roomLevel);
    // Colours count from 1, because 0 in seatChipColors stands for a seat without one.
    for (int colour = 1; colour <= kColours; ++colour)
        freeChipColors.push_back(colour);
    preloadSounds();
    seatChipColors[static_cast<std::size_t>(ownSeat())] = getUnusedChipColor();
    addTableBackground(kTableBackground);
    buildTable();
    buildBoard();
    buildDraggedChip();
    buildWheelAndOverlay();
    touchListener.build(
        true, [this](engine::Touch* touch) { return onTouchBegan(touch); },
        [this](engine::Touch* touch) { onTouchMoved(touch); }, [this](engine::Touch* touch) { onTouchEnded(touch); });
    // Set directly, since the board is built at its hidden height and the ready button invisible;
    // there is nothing to slide yet.
    gameState = Closed;
    return true;
}

bool SceneRoulette::loadInfoFromFile() { return geometry.loadInfoFromFile(visibleSize().width); }

void SceneRoulette::preloadSounds() {
    for (const char* sound : kPreloadedSounds)
        audio().preloadEffect(sound);
}

void SceneRoulette::buildTable() {
    const engine::Size visible = visibleSize();
    auto table = engine::Sprite::create(kTablePicture);
    // Anchored at the bottom right, the corner the geometry measures from. Any other anchor would
    // shift the picture against the areas that betCombOfRect tests.
    table->setAnchorPoint({1, 0});
    table->setPosition(visible.width, 0);
    tableLayer->addChild(table, 2);
    auto bottom = engine::Sprite::create(kBottomPicture);
    bottom->setAnchorPoint({0, 0});
    bottom->setPosition(0, 20);
    bottom->setScale(1, 0.617f);
    tableLayer->addChild(bottom, 2);
    auto strip = engine::Sprite::create(kStripPicture);
    strip->setColor({0, 0, 0});
    strip->setAnchorPoint({0, 0});
    strip->setPosition(0, 0);
    strip->setScale(1000, 5);
    tableLayer->addChild(strip, 2);
    auto chips = engine::Label::createWithSystemFont("", kNumberFont, 25);
    chips->setAnchorPoint({0, 0.5f});
    chips->setPosition(0, 36);
    ownChips = chips.get();
    tableLayer->addChild(chips, 3);
    // Has to follow the assignment of ownChips, which showOwnChips writes through.
    showOwnChips(me->chips);
    buildLabels();
    buildHighlights();
    buildReadyButton();
    buildHistory();
}

void SceneRoulette::buildLabels() {
    for (const char* name : kAreaNames) {
        // One key, such as r_red, serves both to look up the translated caption and to name the
        // label.
        const std::string key = std::string("r_") + name;
        auto label = engine::Label::createWithSystemFont(text(key.c_str()), kAreaFont, 30);
        label->setPosition(geometry.labelPosition(name));
        label->setName(key);
        fitAreaLabel(label.get());
        tableLayer->addChild(label, 3);
    }
}

// A label wider than its narrow area reads along it, as the table's own captions do: turned,
// or for Chinese, one character below the other.
void SceneRoulette::fitAreaLabel(engine::Label* label) const {
    float width = 0;
    for (const auto& [mask, area] : geometry.combinationAreas()) {
        if (area.containsPoint(label->getPosition()))
            width = area.size.width;
    }
    const std::string& caption = label->getString();
    // A width of 0 means that the label's centre lies in none of the fixed areas; such a label is
    // left as it is.
    if (width == 0 || label->getContentSize().width <= width - kLabelMargin)
        return;
    // Only a caption made wholly of ASCII is turned. A single byte of 0x80 or above sends it on to
    // be stacked.
    if (std::all_of(caption.begin(), caption.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        label->setRotation(90);
        return;
    }
    std::string stacked;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // In UTF-8 a byte of the form 10xxxxxx continues a character. A break goes before every
        // other byte except the first, so two characters of three bytes each become two lines with
        // one break between them.
        const bool startsCharacter = (static_cast<unsigned char>(caption[i]) & 0xC0) != 0x80;
        if (startsCharacter && i > 0)
            stacked += '\n';
        stacked += caption[i];
    }
    label->setString(stacked);
}

// Makes one hidden sprite for each zero and number and keys it by the area's mask, so that
// highlightAreasOfBetComb and blinkPocket only have to switch visibility.
void SceneRoulette::buildHighlights() {
    auto add = [this](std::int64_t mask, const engine::Rect& area, float x, float y) {
        auto sprite = engine::Sprite::create(kHighlightPicture, {x, y, kHighlightWidth, kHighlightHeight});
        sprite->setPosition(area.getMidX(), area.getMidY());
        sprite->setVisible(false);
        highlights[mask] = sprite.get();
        tableLayer->addChild(sprite, 3);
    };
    for (const auto& [mask, area] : geometry.zeroAreas())
        add(mask, area, mask == 2 ? 0 : kHighlightWidth, 0);
    for (const auto& [mask, area] : geometry.numberAreas()) {
        // The bit's index is also the cell's index. Table number 36 is bit 37, which lies in
        // column 37 % 6 = 1 and row 37 / 6 = 6, so its cell starts at (68, 300).
        const int bit = std::countr_zero(static_cast<std::uint64_t>(mask));
        add(mask, area, static_cast<float>(bit % kHighlightColumns) * kHighlightWidth,
            static_cast<float>(bit / kHighlightColumns) * kHighlightHeight);
    }
}

void SceneRoulette::buildReadyButton() {
    auto item =
        engine::MenuItemImage::create(kReadyPicture, kReadyPressedPicture, [this](engine::Ref*) { onBtnReady(); });
    item->setPosition(kReadyPlace);
    // Stays hidden until setGameState opens the betting.
    item->setVisible(false);
    item->setName("BtnReady");
    const engine::Size size = item->getContentSize();
    auto caption = engine::Label::createWithSystemFont(text("r_ready"), kAreaFont, 24);
    caption->setPosition(size.width / 2, size.height / 2);
    item->addChild(caption, 1);
    btnReady = item.get();
    auto menu = engine::Menu::create({item});
    // With the menu at the origin, the item's position can be read as a place in the table layer.
    menu->setPosition(0, 0);
    tableLayer->addChild(menu, 4);
}

void SceneRoulette::buildHistory() {
    const float width = visibleSize().width;
    for (int i = 0; i < kHistory; ++i) {
        auto label = engine::Label::createWithSystemFont("", kNumberFont, 20);
        label->setTextColor(kHistoryGreen);
        // Label 0 stands 20 from the right edge and each following one 30 further left. Index 0 is
        // the newest result, which showHistory and pushHistory rely on.
        label->setPosition(width - kHistoryRight - kHistoryStep * static_cast<float>(i), 10);
        history[static_cast<std::size_t>(i)] = label.get();
        tableLayer->addChild(label, 3);
    }
}

void SceneRoulette::buildBoard() {
    auto node = engine::Node::create();
    // The offset of 218 is repeated in setGameState, which slides the board to that x as well. The
    // two must change together, or the board would drift sideways on its first slide.
    node->setPosition(visibleSize().width - 218, kBoardHiddenY);
    node->setName("ChipBoard");
    board = node.get();
    effectLayer->addChild(node, kBoardZ);
    const int colour = seatChipColors[static_cast<std::size_t>(ownSeat())];
    for (int slot = 1; slot <= RouletteLogic::kBoardSlots; ++slot) {
        auto chip = chipSprite(colour);
        chip->setScale(kBoardChipScale);
        // Slots 1 to 5 land at x = -172, -86, 0, 86 and 172, centred on the board's own origin.
        chip->setPosition(86.0f * static_cast<float>(slot - 1) - 172, 0);
        // boardChip finds the chip by this tag, so the tags must equal the slot numbers and stay
        // unique among the board's children.
        chip->setTag(slot);
        chip->setName("BoardChip" + std::to_string(slot));
        // The value on a dark badge, so that it reads on a chip of any colour; dimming the chip
        // dims its value too.
        const engine::Size size = chip->getContentSize();
        auto badge = engine::Sprite::create(kChipValuePicture);
        badge->setPosition(size.width / 2, size.height / 2);
        // Cancels the chip's own scale, which the badge inherits as its child. The value below
        // gets the same correction through its font size.
        badge->setScale(1 / kBoardChipScale);
        chip->addChild(badge);
        auto value = engine::Label::createWithSystemFont(simpStrFromNum(chipValues[static_cast<std::size_t>(slot - 1)]),
                                                         kNumberFont, kBoardValueSize / kBoardChipScale);
        value->setPosition(size.width / 2, size.height / 2);
        value->setTag(kValueTag);
        chip->addChild(value, 1);
        chip->setCascadeColorEnabled(true);
        board->addChild(chip);
    }
}

void SceneRoulette::buildDraggedChip() {
    // One sprite serves every drag: onTouchBegan places and shows it, onTouchMoved carries it
    // along and onTouchEnded hides it. Its bounding box, not the finger, decides which bet is
    // made.
    auto chip = chipSprite(seatChipColors[static_cast<std::size_t>(ownSeat())]);
    chip->setPosition(-100, -100);
    chip->setVisible(false);
    const engine::Size size = chip->getContentSize();
    auto ring = engine::Sprite::create(kRingPicture);
    ring->setPosition(size.width / 2, size.height / 2);
    ring->setScale(1 / kChipScale);
    chip->addChild(ring, -1);
    auto value = engine::Label::createWithSystemFont("", kNumberFont, 60);
    value->setPosition(40, 130);
    value->setVisible(false);
    value->setTag(kValueTag);
    draggedLabel = value.get();
    chip->addChild(value, 1);
    chip->setName("DraggedChip");
    draggedChip = chip.get();
    effectLayer->addChild(chip, kDraggedZ);
}

void SceneRoulette::buildWheelAndOverlay() {
    const engine::Size visible = visibleSize();
    auto wheel = RouletteComponent::Roulette::create({visible.width / 2, visible.height + 320});
    wheel->setAngleMap(geometry.angleMap());
    wheel->setName("Wheel");
    roulette = wheel.get();
    effectLayer->addChild(wheel, kWheelZ);
    auto overlay = RouletteComponent::WaitingImage::createWithVisibleSize(visible);
    overlay->setPosition(visible.width / 2, visible.height / 2);
    // updateRoomInfo shows or hides it by the table's state, startNewGame hides it, and endResult
    // shows it again after a payout.
    overlay->setVisible(false);
    overlay->setName("Waiting");
    waiting = overlay.get();
    effectLayer->addChild(overlay, kWaitingZ);
}

RefPtr<engine::Sprite> SceneRoulette::chipSprite(int colour) const {
    // The path has 18 fixed characters and an int prints in at most 11, so with the terminator 30
    // of the 40 bytes are used at most.
    char picture[40];
    std::snprintf(picture, sizeof picture, kChipPicture, colour);
    auto chip = engine::Sprite::create(picture);
    chip->setScale(kChipScale);
    return chip;
}

// ---- entering and leaving ----

void SceneRoulette::initSeats(std::vector<SeatPlace>& seats) {
    // The position in `seats` is meant to equal the seat number. A skipped point would move the
    // later seats down by one, which is why init gives up when the file lacks any of them.
    for (int index = 0; index < kSeats; ++index) {
        if (const auto place = geometry.seatPosition(index))
            seats.emplace_back(*place, Vec2(0, 0));
    }
}

void SceneRoulette::onEnter() {
    Room::onEnter();
    netHandlers.add(this, kRouletteHandlers);
    touchListener.start(-1);
    // The colour was drawn in init; the view of the own seat, if there is one by now, learns it
    // here.
    if (PlayerView* self = getPlayerViewBySeat(ownSeat()))
        self->setChipColor(seatChipColors[static_cast<std::size_t>(ownSeat())]);
}

void SceneRoulette::onExit() {
    // Touches stop first, so that no drag can begin while the room is being left. Stopping all
    // effects also cuts off the wheel's sound when the player leaves in the middle of a spin.
    touchListener.stop();
    audio().stopAllEffects();
    audio().stopBackgroundMusic();
    Room::onExit();
}

// ---- the table ----

Vec2 SceneRoulette::centerPositionOfBetComb(std::int64_t mask) const {
    // Shifts the chip by up to 4 points each way, so that chips of several players on one place do
    // not cover each other exactly. Each call draws a new shift: a caller that needs the same
    // place twice must keep the result or ask the geometry directly.
    const Vec2 jitter(static_cast<float>(uniform() * 8 - 4), static_cast<float>(uniform() * 8 - 4));
    return geometry.centerPositionOfBetComb(mask) + jitter;
}

void SceneRoulette::highlightAreasOfBetComb(std::int64_t mask) {
    // Areas outside the mask are hidden in the same pass, so a mask of 0 clears the whole table.
    for (const auto& [bit, sprite] : highlights)
        sprite->setVisible((mask & bit) != 0);
}

// The colour leaves the free list here, so it has to be handed back when its seat empties, as
// onMsgPlayerLeave does. The result is 0 when none is left.
int SceneRoulette::getUnusedChipColor() { return RouletteLogic::takeChipColour(freeChipColors, uniform()); }

// Clamped because the result indexes seatChipColors without a further check; a seatId of -1 counts
// as seat 0.
int SceneRoulette::ownSeat() const { return std::clamp(me->seatId, 0, kSeats - 1); }

// ---- the chip board ----

void SceneRoulette::setGameState(GameState state) {
    // A repeated state must not start the slide again.
    if (state == gameState)
        return;
    gameState = state;
    btnReady->setVisible(state == Betting);
    const float y = state == Betting ? kBoardShownY : kBoardHiddenY;
    // Drops a slide that is still running; otherwise two moves would pull the board to different
    // heights at once.
    board->stopAllActions();
    board->runAction(engine::MoveTo::create(kBoardSlide, Vec2(visibleSize().width - 218, y)));
}

// Dims the chips that can no longer be played. The limit is the value of the fifth chip, so that
// chip goes out as soon as anything is staked: with 1 on the table, 1 + 100 exceeds 100. Both
// lists are kept as members, because onTouchBegan picks its refusal message from them.
void SceneRoulette::updateChipsBoardWithMyBetTotalAmountWithMyBet(std::int64_t total) {
    overLimitSlots = RouletteLogic::overLimitSlots(chipValues, total, chipValues.back());
    unaffordableSlots = RouletteLogic::unaffordableSlots(chipValues, me->chips);
    for (int slot = 1; slot <= RouletteLogic::kBoardSlots; ++slot) {
        const bool dimmed = contains(overLimitSlots, slot) || contains(unaffordableSlots, slot);
        boardChip(slot)->setColor(dimmed ? kDimmed : kWhite);
    }
}

engine::Sprite* SceneRoulette::boardChip(int slot) const {
    return static_cast<engine::Sprite*>(board->getChildByTag(slot));
}

// Counts accepted bets only: myBets changes on the server's messages and not when a chip is
// dropped, so a half-shown chip is not part of the sum.
std::int64_t SceneRoulette::myBetTotal() const {
    std::int64_t total = 0;
    for (const auto& [mask, amount] : myBets)
        total += amount;
    return total;
}

// Appended, not "$" + text: GCC 12 warns wrongly (-Wrestrict) on a literal plus a temporary.
void SceneRoulette::showOwnChips(std::int64_t chips) {
    ownChips->setString(std::string("$").append(Utility::forShort(chips)));
}

// ---- dragging chips ----

int SceneRoulette::slotAt(const Vec2& point) const {
    for (int slot = 1; slot <= RouletteLogic::kBoardSlots; ++slot) {
        engine::Sprite* chip = boardChip(slot);
        // The chips' boxes are in the board's coordinates, so the touch has to be converted before
        // the test.
        if (chip->getBoundingBox().containsPoint(board->convertToNodeSpace(point)))
            return slot;
    }
    return 0;
}

std::int64_t SceneRoulette::ownChipAt(const Vec2& point) const {
    for (const auto& [mask, chip] : myChipSprites) {
        // Full opacity marks a settled chip. One that waits for an answer has 150 and one lifted
        // by a drag has 0, and neither may be picked up again before it is settled.
        if (chip->getOpacity() == 255 && chip->getBoundingBox().containsPoint(effectLayer->convertToNodeSpace(point)))
            return mask;
    }
    return 0;
}

engine::Rect SceneRoulette::draggedBox() const { return draggedChip->getBoundingBox(); }

// The room's windows (chat, rules, profiles, the message box) are the scene's children above its
// layers; while one is shown, touches belong to it and not to the table beneath.
bool SceneRoulette::windowShown() const {
    for (const auto& child : getChildren()) {
        engine::Node* node = child.get();
        if (node != tableLayer && node != seatLayer && node != effectLayer && node->isVisible())
            return true;
    }
    return false;
}

// Begins a drag either from the board, as a new bet, or from one of the player's own chips on the
// table, as a move; the board is asked first. A result of true claims the touch, while `dragging`
// tells onTouchMoved and onTouchEnded whether a chip goes with it.
bool SceneRoulette::onTouchBegan(engine::Touch* touch) {
    if (gameState == Closed || windowShown())
        return false;
    const Vec2 point = touch->getLocation();
    if (const int slot = slotAt(point)) {
        movingChip = false;
        // The refused touch stays with the table, or its end would land on the box it opens
        // and close it at once.
        if (contains(unaffordableSlots, slot)) {
            // Tested before the table limit, so where both apply the player hears about the
            // missing chips.
            MessageWindow::showKey("common_chips_not_enough");
            return true;
        }
        if (contains(overLimitSlots, slot)) {
            MessageWindow::showKey("r_bet_exceed_extreme_limit");
            return true;
        }
        engine::Sprite* chip = boardChip(slot);
        // Goes through world coordinates, because the board chip's position belongs to the board
        // and the dragged chip lives in the effect layer.
        draggedChip->setPosition(effectLayer->convertToNodeSpace(board->convertToWorldSpace(chip->getPosition())));
        // The trip through the short form is exact for the board's values, which are whole
        // multiples of their units: 5000 becomes 5K and then 5000 again. A value that needed
        // decimals would be cut, as 1500 would come back as 1000.
        dragValue = numFromSimpStr(simpStrFromNum(chipValues[static_cast<std::size_t>(slot - 1)]));
    } else if (const std::int64_t mask = ownChipAt(point)) {
        movingChip = true;
        movingFrom = mask;
        engine::Sprite* chip = myChipSprites.at(mask);
        // The sprite stays on its place and in the map, only invisible. It shows again when the
        // chip is put back or the server refuses, and is removed once a move or a take-back is
        // accepted.
        chip->setOpacity(0);
        draggedChip->setPosition(chip->getPosition());
        dragValue = myBets.count(mask) ? myBets.at(mask) : 0;
    } else {
        return false;
    }
    dragging = true;
    draggedChip->setVisible(true);
    draggedLabel->setString(simpStrFromNum(dragValue));
    draggedLabel->setVisible(true);
    audio().playEffect(kPickUpSound);
    return true;
}

void SceneRoulette::onTouchMoved(engine::Touch* touch) {
    // A touch that was claimed but refused a chip ends up here too and must not move anything.
    if (!dragging)
        return;
    // The chip is held above the finger so that it stays in sight. The highlight follows the
    // chip's box and not the touch point.
    draggedChip->setPosition(effectLayer->convertToNodeSpace(touch->getLocation()) + Vec2(0, kDragLift));
    highlightAreasOfBetComb(betCombOfRect(draggedBox()));
}

void SceneRoulette::onTouchEnded(engine::Touch*) {
    if (!dragging)
        return;
    dragging = false;
    highlightAreasOfBetComb(0);
    draggedChip->setVisible(false);
    draggedLabel->setVisible(false);
    // Uses the same box that onTouchMoved highlighted last, so the areas that were lit are the
    // ones the bet covers.
    const std::int64_t mask = betCombOfRect(draggedBox());
    const int seat = ownSeat();
    // Copied before the fields are cleared, as the rest of the method still needs both and leaves
    // by several returns.
    const bool moving = movingChip;
    const std::int64_t from = movingFrom;
    movingChip = false;
    movingFrom = 0;
    // Dropped outside all areas. For a chip from the table this asks to take the whole bet back,
    // and its sprite stays invisible until updatePlayerUndoBet gets the answer. A chip from the
    // board sends a mask of 0.
    if (mask == 0) {
        msg_c2g_roulette_undo_bet takeBack;
        takeBack.set_comb(RouletteLogic::combOf(seat, moving ? from : 0));
        Net::instance().send(ID1_CG_ROULETTE, ID2_C2G_ROULETTE_UNDO_BET, 0, &takeBack);
        return;
    }
    // Put back where it came from: no request goes out, so no answer would restore the sprite and
    // it has to be done here.
    if (moving && mask == from) {
        myChipSprites.at(mask)->setOpacity(255);
        return;
    }
    // The new place shows its chip at once, before the server has decided. updatePlayerBet or
    // updatePlayerChangeBet later makes it solid or takes it away.
    showWaitingChip(mask);
    if (!moving) {
        msg_c2g_roulette_bet bet;
        bet.set_comb(RouletteLogic::combOf(seat, mask));
        bet.set_bet(dragValue);
        Net::instance().send(ID1_CG_ROULETTE, ID2_C2G_ROULETTE_BET, 0, &bet);
        return;
    }
    // A move names its two places but no amount; the answer's handler takes the amount from
    // myBets.
    msg_c2g_roulette_change_bet move;
    move.set_bet_from(RouletteLogic::combOf(seat, from));
    move.set_bet_to(RouletteLogic::combOf(seat, mask));
    Net::instance().send(ID1_CG_ROULETTE, ID2_C2G_ROULETTE_CHANGE_BET, 0, &move);
}

// Reuses the sprite of a mask where there is one, so a place never shows two own chips. The map
// holds plain pointers and the effect layer keeps the sprites, so a sprite and its entry have to
// go together, as in removeOwnChip.
engine::Sprite* SceneRoulette::ownChipFor(std::int64_t mask) {
    if (engine::Sprite* chip = myChipSprite(mask))
        return chip;
    auto sprite = chipSprite(seatChipColors[static_cast<std::size_t>(ownSeat())]);
    sprite->setPosition(centerPositionOfBetComb(mask));
    sprite->setName(kOwnChipName);
    myChipSprites[mask] = sprite.get();
    effectLayer->addChild(sprite, kOwnChipZ);
    return sprite.get();
}

// Half shown until the server answers.
void SceneRoulette::showWaitingChip(std::int64_t mask) { ownChipFor(mask)->setOpacity(150); }

void SceneRoulette::onBtnReady() { sendReady(); }

// This is only a request: gameState stays as it is until a message from the server changes it.
void SceneRoulette::sendReady() { Net::instance().send(ID1_CG_ROULETTE, ID2_C2G_ROULETTE_READY, 0); }

// ---- the round ----

void SceneRoulette::updateRoomInfo(const tagNetPacketHead* head, const msg_g2c_roulette_table_info& info) {
    if (info.state() == roulette_state_betting) {
        setGameState(Betting);
        waiting->setVisible(false);
        // players() holds the seats that have already finished betting, and these get no
        // countdown.
        startCountdowns(static_cast<float>(info.time_left()),
                        std::vector<std::int32_t>(info.players().begin(), info.players().end()));
        updateChipsBoardWithMyBetTotalAmountWithMyBet(0);
    } else {
        setGameState(Closed);
        waiting->setVisible(true);
    }
    // The message carries the full list of bets, so the chips shown so far go before it is laid
    // out again.
    removeOtherChips();
    for (std::int64_t comb : info.bets()) {
        const int seat = RouletteLogic::seatOfComb(comb);
        // Leaves out seats beyond the table, the own seat, empty seats and repeated combs. A
        // second sprite for the same comb would replace the first in the map, and the first would
        // then stay on the table with nothing left to remove it.
        if (seat >= kSeats || seat == ownSeat() || getUIDBySeat(seat) < 0 || otherChipSprites.count(comb))
            continue;
        auto chip = chipSprite(seatChipColors[static_cast<std::size_t>(seat)]);
        chip->setPosition(centerPositionOfBetComb(RouletteLogic::maskOfComb(comb)));
        chip->setName(kOtherChipName);
        otherChipSprites[comb] = chip.get();
        effectLayer->addChild(chip, kOtherChipZ);
    }
    showHistory(std::vector<int>(info.history().begin(), info.history().end()));
    netHandlers.add(this, kNewRoundHandler);
}

// Every seat but those already done counts down; the local player's countdown ends its betting.
void SceneRoulette::startCountdowns(float seconds, const std::vector<std::int32_t>& done) {
    for (int seat = 0; seat < kSeats; ++seat) {
        PlayerView* view = getPlayerViewBySeat(seat);
        if (!view || std::find(done.begin(), done.end(), seat) != done.end())
            continue;
        PlayerView::TimerCallback onTimeUp;
        if (seat == ownSeat())
            onTimeUp = [this] { sendReady(); };
        view->showShareTimer(seconds, onTimeUp);
    }
}

void SceneRoulette::startNewGame(const tagNetPacketHead* head, const msg_g2c_roulette_begin& round) {
    // A last number of 39 or more drops the whole message, so no round begins. A last number of 0
    // begins the round but adds nothing to the history.
    if (round.lastnumber() >= 39)
        return;
    waiting->setVisible(false);
    if (round.lastnumber() != 0)
        pushHistory(round.lastnumber());
    setGameState(Betting);
    roulette->resetRoulette();
    // The sprites must leave the layer before the map is cleared, because the pointers to them are
    // lost with its entries.
    for (const auto& [mask, chip] : myChipSprites)
        chip->removeFromParent();
    myChipSprites.clear();
    removeOtherChips();
    // Emptied along with the marking for a total of 0 below, so that a later myBetTotal starts
    // from the same figure.
    myBets.clear();
    updateChipsBoardWithMyBetTotalAmountWithMyBet(0);
    startCountdowns(kRoundSeconds, {});
}

void SceneRoulette::playerBetOver(const tagNetPacketHead* head, const msg_g2c_roulette_bet_over& over) {
    // Checked before use, since the position is used to look up a player's view.
    if (over.pos() < 0 || over.pos() >= kSeats)
        return;
    // The end of another player's betting leaves the own board open.
    if (over.pos() == ownSeat())
        setGameState(Closed);
    if (PlayerView* view = getPlayerViewBySeat(over.pos()))
        view->showShareName();
}

// ---- bets, moves and take-backs ----

Vec2 SceneRoulette::seatChipPoint(int seat) const {
    PlayerView* view = getPlayerViewBySeat(seat);
    // Brings the view's origin through world coordinates into the effect layer. A seat without a
    // view counts from (0, 0), which gives (70, 70) with the offset.
    const Vec2 corner = view ? effectLayer->convertToNodeSpace(view->convertToWorldSpace(Vec2())) : Vec2();
    return corner + kSeatChipOffset;
}

// Sends a chip for show only. It is entered in neither chip map and removes itself on landing, so
// the handling of bets never meets it.
void SceneRoulette::flyChip(int colour, const Vec2& from, const Vec2& to) {
    auto chip = chipSprite(colour);
    chip->setPosition(from);
    effectLayer->addChild(chip, kOwnChipZ);
    sendChip(chip.get(), to, true);
}

// Places are in the effect layer; the flight takes world points.
void SceneRoulette::sendChip(engine::Node* chip, const Vec2& to, bool removeOnLanding) {
    // Left empty, the callback lets the chip stay where it lands.
    Flight::Landed landed;
    if (removeOnLanding)
        landed = [](engine::Node* node) { node->removeFromParent(); };
    Flight::send(chip, effectLayer->convertToWorldSpace(to), kChipFlightTimes, std::move(landed));
}

void SceneRoulette::playBetSound(std::int64_t amount) {
    audio().playEffect(muchMoneyBet(amount) ? kBetLargeSound : kBetSmallSound);
}

engine::Sprite* SceneRoulette::myChipSprite(std::int64_t mask) const {
    const auto found = myChipSprites.find(mask);
    return found == myChipSprites.end() ? nullptr : found->second;
}

engine::Sprite* SceneRoulette::otherChipSprite(std::int64_t comb) const {
    const auto found = otherChipSprites.find(comb);
    return found == otherChipSprites.end() ? nullptr : found->second;
}

// The sprite leaves the layer before its pointer is erased. A mask without a chip is harmless, so
// callers need not test for one.
void SceneRoulette::removeOwnChip(std::int64_t mask) {
    if (engine::Sprite* chip = myChipSprite(mask))
        chip->removeFromParent();
    myChipSprites.erase(mask);
}

// Undoes showWaitingChip after a refusal. Without an accepted bet on the mask the chip was only a
// preview and goes; with one it still stands for the earlier stake and turns solid again.
void SceneRoulette::restoreOwnChip(std::int64_t mask) {
    if (myBets.count(mask) == 0) {
        removeOwnChip(mask);
        return;
    }
    if (engine::Sprite* chip = myChipSprite(mask))
        chip->setOpacity(255);
}

void SceneRoulette::updatePlayerBet(const tagNetPacketHead* head, const msg_g2c_roulette_bet& bet) {
    const int seat = RouletteLogic::seatOfComb(bet.comb());
    const std::int64_t mask = RouletteLogic::maskOfComb(bet.comb());
    // The upper bound is enough, because seatOfComb never returns a negative seat.
    if (seat >= kSeats)
        return;
    if (seat == ownSeat()) {
        // Refused: the preview is undone and a separate chip flies from the place back to the
        // seat. myBets needs no correction, as nothing was added to it when the chip was dropped.
        if (head->code != common::code::kRouletteBetAccepted) {
            restoreOwnChip(mask);
            flyChip(seatChipColors[static_cast<std::size_t>(seat)], geometry.centerPositionOfBetComb(mask),
                    seatChipPoint(seat));
            return;
        }
        // Stakes on one place add up under one mask and one chip: 10 on top of 50 gives 60.
        myBets[mask] += bet.bet();
        // Makes the chip anew if the one shown while waiting is gone by now.
        ownChipFor(mask)->setOpacity(255);
        remarkBoard();
        playBetSound(bet.bet());
        return;
    }
    if (getUIDBySeat(seat) >= 0)
        otherPlayerBet(seat, bet.comb(), bet.bet());
}

// The chip flies in from the bettor's seat and stays as the place's chip, unless the place
// already shows one of that player's.
void SceneRoulette::otherPlayerBet(int seat, std::int64_t comb, std::int64_t amount) {
    auto chip = chipSprite(seatChipColors[static_cast<std::size_t>(seat)]);
    const Vec2 place = centerPositionOfBetComb(RouletteLogic::maskOfComb(comb));
    chip->setPosition(seatChipPoint(seat));
    effectLayer->addChild(chip, kOtherChipZ);
    // Asked before the new chip is entered, since the answer also decides whether that chip
    // vanishes on landing. Entering it before it lands makes a second bet during the flight find
    // the place taken.
    const bool shown = otherChipSprites.count(comb) != 0;
    if (!shown) {
        chip->setName(kOtherChipName);
        otherChipSprites[comb] = chip.get();
    }
    sendChip(chip.get(), place, shown);
    playBetSound(amount);
}

void SceneRoulette::updatePlayerChangeBet(const tagNetPacketHead* head, const msg_g2c_roulette_change_bet& move) {
    const int seat = ownSeat();
    // Handles the local player's moves only; a message with another seat at either end is ignored.
    if (RouletteLogic::seatOfComb(move.bet_from()) != seat || RouletteLogic::seatOfComb(move.bet_to()) != seat)
        return;
    const std::int64_t from = RouletteLogic::maskOfComb(move.bet_from());
    const std::int64_t to = RouletteLogic::maskOfComb(move.bet_to());
    if (head->code != common::code::kRouletteMoveAccepted) {
        // Refused: the source chip, made invisible by the drag, shows again, the target loses its
        // preview or turns solid, and a separate chip flies back between them. The bets were not
        // touched, so they need no repair.
        if (engine::Sprite* chip = myChipSprite(from))
            chip->setOpacity(255);
        restoreOwnChip(to);
        flyChip(seatChipColors[static_cast<std::size_t>(seat)], geometry.centerPositionOfBetComb(to),
                geometry.centerPositionOfBetComb(from));
        return;
    }
    // Read before the entry is erased. A move merges stakes: 50 moved onto 100 leaves 150 on the
    // new place. The total stays the same, so the board needs no new marks.
    const std::int64_t amount = myBets.count(from) ? myBets.at(from) : 0;
    removeOwnChip(from);
    myBets.erase(from);
    myBets[to] += amount;
    if (engine::Sprite* chip = myChipSprite(to))
        chip->setOpacity(255);
    playBetSound(amount);
}

void SceneRoulette::updatePlayerUndoBet(const tagNetPacketHead* head, const msg_g2c_roulette_undo_bet& takeBack) {
    const int seat = RouletteLogic::seatOfComb(takeBack.comb());
    const std::int64_t mask = RouletteLogic::maskOfComb(takeBack.comb());
    if (seat >= kSeats)
        return;
    if (seat == ownSeat()) {
        // Accepted: chip and stake go together, and the smaller total may free slots on the board
        // again.
        if (head->code == common::code::kRouletteTakeBackAccepted) {
            removeOwnChip(mask);
            myBets.erase(mask);
            remarkBoard();
            return;
        }
        // Refused: the bet stands, so the chip hidden by the drag shows again while a separate one
        // flies from kTakeBackStart to its place.
        if (engine::Sprite* chip = myChipSprite(mask))
            chip->setOpacity(255);
        flyChip(seatChipColors[static_cast<std::size_t>(seat)], kTakeBackStart, geometry.centerPositionOfBetComb(mask));
        return;
    }
    engine::Sprite* chip = otherChipSprite(takeBack.comb());
    if (!chip || getUIDBySeat(seat) < 0 || !getPlayerViewBySeat(seat))
        return;
    // Erased before the flight, which removes the sprite when it lands; an entry left behind would
    // point to a removed sprite. A new bet on the same place during the flight gets a chip of its
    // own.
    otherChipSprites.erase(takeBack.comb());
    sendChip(chip, seatChipPoint(seat), true);
}

void SceneRoulette::removeOtherChips() {
    for (const auto& [comb, chip] : otherChipSprites)
        chip->removeFromParent();
    otherChipSprites.clear();
}

void SceneRoulette::removeSeatChips(int seat) {
    for (auto it = otherChipSprites.begin(); it != otherChipSprites.end();) {
        if (RouletteLogic::seatOfComb(it->first) != seat) {
            ++it;
            continue;
        }
        it->second->removeFromParent();
        // erase returns the following entry, so the loop steps forward itself only past the
        // entries it keeps.
        it = otherChipSprites.erase(it);
    }
}

// ---- the spin and the payout ----

void SceneRoulette::showResults(const tagNetPacketHead* head, const msg_g2c_roulette_roll& spin) {
    // A number outside 1 to 38 has no pocket, so the message is dropped before the round is
    // closed.
    if (!RouletteLogic::validNumber(spin.number()))
        return;
    // Copied out of the message, because the payout runs only at the end of the spin, when the
    // message need not exist any more. Where a comb is listed twice, the later win replaces the
    // earlier one.
    std::map<std::int64_t, std::int64_t> winners;
    for (const msg_roulette_settle& winner : spin.winners())
        winners[winner.comb()] = winner.win();
    setGameState(Closed);
    for (PlayerView* view : seatViews)
        view->showShareName();
    const int number = spin.number();
    roulette->rollToNumber(
        number, [this, number] { showResultBoard(number); }, [this, winners] { handleChips(winners); });
}

void SceneRoulette::showResultBoard(int number) {
    // This local hides the member of the same name, which is the chip board.
    auto board = RouletteComponent::ResultBoard::createWithResult(number, RouletteLogic::colourOf(number));
    if (!board)
        return;
    const engine::Size visible = visibleSize();
    board->setPosition(visible.width / 2, visible.height / 2);
    board->setName("ResultBoard");
    effectLayer->addChild(board, kResultZ);
    // The callback gets a plain pointer: the effect layer keeps the board after this method ends,
    // until the callback removes it.
    engine::Node* shown = board.get();
    board->showResult([this, shown, number] {
        shown->removeFromParent();
        blinkPocket(number);
    });
}

void SceneRoulette::blinkPocket(int number) {
    // The highlight maps are keyed by masks, so the number is turned into its single bit first.
    // The zeros have sprites here as well.
    const auto found = highlights.find(RouletteLogic::maskOfNumber(number));
    if (found == highlights.end())
        return;
    engine::Sprite* pocket = found->second;
    // Made visible for the blink, four times in two seconds, and hidden by the closing call, so
    // that the pocket does not stay lit into the next round.
    pocket->setVisible(true);
    pocket->runAction(engine::Sequence::create(
        {engine::Blink::create(2, 4), engine::CallFunc::create([pocket] { pocket->setVisible(false); })}));
}

void SceneRoulette::collectWinningChips(const std::map<std::int64_t, std::int64_t>& winners,
                                        std::map<int, std::vector<std::pair<std::int64_t, engine::Sprite*>>>& bySeat,
                                        std::map<int, std::int64_t>& winBySeat) {
    const float width = visibleSize().width;
    // Splits the chips on the table. A comb among the winners is grouped by seat with its win
    // added up, so wins of 360 and 100 on two places give that seat 460. Any other chip slides out
    // to the right within a second and removes itself.
    auto sort = [&](std::int64_t comb, engine::Sprite* chip) {
        const auto won = winners.find(comb);
        if (won == winners.end()) {
            chip->runAction(
                engine::Sequence::create({engine::MoveBy::create(1, Vec2(width, 0)), engine::RemoveSelf::create()}));
            return;
        }
        const int seat = RouletteLogic::seatOfComb(comb);
        bySeat[seat].emplace_back(comb, chip);
        winBySeat[seat] += won->second;
    };
    const int seat = ownSeat();
    // Own chips are keyed by the mask alone, so the seat is put back in to match the combs of the
    // winners.
    for (const auto& [mask, chip] : myChipSprites)
        sort(RouletteLogic::combOf(seat, mask), chip);
    for (const auto& [comb, chip] : otherChipSprites)
        sort(comb, chip);
    // From here on the sprites remove themselves or are removed after their payout. Entries left
    // in the maps would let startNewGame reach for sprites that may already be gone.
    myChipSprites.clear();
    otherChipSprites.clear();
}

void SceneRoulette::handleChips(const std::map<std::int64_t, std::int64_t>& winners) {
    std::map<int, std::vector<std::pair<std::int64_t, engine::Sprite*>>> bySeat;
    std::map<int, std::int64_t> winBySeat;
    collectWinningChips(winners, bySeat, winBySeat);
    // Seats are paid one after another, two seconds apart, and a seat without winning chips takes
    // up no time. If seats 1 and 3 have won, they start after 1 s and 3 s and the delay ends at 5
    // s. endResult then waits for the longer of that delay and kResultEndDelay.
    float delay = 1;
    for (int seat = 0; seat < kSeats; ++seat) {
        const auto chips = bySeat.find(seat);
        if (chips == bySeat.end())
            continue;
        payChips(chips->second, seatChipPoint(seat), delay);
        if (seat == ownSeat())
            showWinCounter(winBySeat[seat], delay);
        delay += 2;
    }
    runAction(engine::Sequence::create({engine::DelayTime::create(std::max(delay, kResultEndDelay)),
                                        engine::CallFunc::create([this] { endResult(); })}));
}

void SceneRoulette::payChips(const std::vector<std::pair<std::int64_t, engine::Sprite*>>& chips, const Vec2& seat,
                             float delay) {
    for (const auto& [comb, chip] : chips) {
        // The effect takes a signed char, and the highest odds in RouletteLogic, 36, fit into it.
        const auto odds = static_cast<signed char>(getOddsOfBet(comb));
        engine::Sprite* paid = chip;
        // Captured by value, because the effect starts long after this loop has ended. The chip
        // stays on the table until the effect reports that it is done, and is removed only then.
        auto effect = [paid, odds, seat] {
            RouletteComponent::ChipsEffect::showChipsEffect(paid, odds, seat, [paid] { paid->removeFromParent(); });
        };
        chip->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create(effect)}));
    }
}

void SceneRoulette::showWinCounter(std::int64_t win, float delay) {
    auto counter = RouletteComponent::Counter::createWithNum(
        win, [](RouletteComponent::Counter* shown) { shown->removeFromParent(); });
    // There is no counter for a win of 0 or less.
    if (!counter)
        return;
    const engine::Size visible = visibleSize();
    counter->setPosition(visible.width / 2, visible.height / 2);
    counter->setName("WinCounter");
    effectLayer->addChild(counter, kCounterZ);
    // A plain pointer again, since the lambda belongs to an action of the counter itself. A
    // counted reference in it would let the counter keep itself alive.
    RouletteComponent::Counter* shown = counter.get();
    counter->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create([shown] { shown->showCounter(); })}));
}

void SceneRoulette::endResult() {
    // A new round may have begun during the payout, and its open table must not be dimmed. The
    // server is told in either case that the result has been shown.
    if (gameState == Closed)
        waiting->setVisible(true);
    Net::instance().send(ID1_CG_ROULETTE, ID2_C2G_ROULETTE_RESULT_END, 0);
}

// ---- players and attributes ----

void SceneRoulette::onMsgPlayerJoin(const tagNetPacketHead* head, const msg_g2c_room_player_join& join) {
    Room::onMsgPlayerJoin(head, join);
    if (join.seat() < 0 || join.seat() >= kSeats)
        return;
    // Looked up only after Room has handled the arrival.
    PlayerView* view = getPlayerViewBySeat(join.seat());
    if (!view)
        return;
    // A reference, so that a newly drawn colour is stored for the seat and its chips on the table
    // match the view. A seat that already has a colour keeps it, and 0 remains when the free list
    // is empty.
    int& colour = seatChipColors[static_cast<std::size_t>(join.seat())];
    if (colour == 0)
        colour = getUnusedChipColor();
    view->setChipColor(colour);
    view->showShareName();
    PlayerView* self = getPlayerViewBySeat(ownSeat());
    // While the own countdown runs, the newcomer's starts at the time left on it. It gets no
    // callback, because only the own countdown may send ready.
    if (self && self->getTimer() > 0)
        view->showShareTimer(self->getTimer(), nullptr);
}

void SceneRoulette::onMsgPlayerLeave(const tagNetPacketHead* head, const msg_g2c_player_leave_room& leave) {
    if (leave.uid() == me->uid)
        return;
    // Asked before Room handles the departure, while the uid can still lead to its seat.
    const std::int32_t seat = getSeatByUID(leave.uid());
    if (seat >= 0 && seat < kSeats && seat != ownSeat()) {
        // Needs nothing but the seat number: the chips are found through the seat bits of their
        // combs.
        removeSeatChips(seat);
        int& colour = seatChipColors[static_cast<std::size_t>(seat)];
        // Handed back before the seat forgets it, or the free list would shrink with every
        // departure until new players got no colour.
        if (colour != 0)
            freeChipColors.push_back(colour);
        colour = 0;
    }
    Room::onMsgPlayerLeave(head, leave);
}

void SceneRoulette::onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update) {
    Room::onMsgAttrUpdate(head, update);
    // Here `chip` is the identifier of an attribute and not a sprite. Other players' attributes
    // and other kinds of attribute do not touch the own display.
    if (static_cast<std::int32_t>(update.playerid()) != me->uid || update.attr() != chip)
        return;
    showOwnChips(update.value());
    // A new balance changes which chips can be paid for, so the board is marked again.
    remarkBoard();
}

// ---- history ----

void SceneRoulette::setHistoryLabel(engine::Label* label, int number) {
    // Any number outside 1 to 38 blanks the label; showHistory passes 0 for this.
    if (!RouletteLogic::validNumber(number)) {
        label->setString("");
        label->setTextColor(kHistoryGreen);
        return;
    }
    label->setString(RouletteLogic::numberText(number));
    switch (RouletteLogic::colourOf(number)) {
    case RouletteLogic::Black: label->setTextColor(kHistoryBlack); break;
    case RouletteLogic::Red: label->setTextColor(kHistoryRed); break;
    default: label->setTextColor(kHistoryGreen); break;
    }
}

void SceneRoulette::showHistory(const std::vector<int>& numbers) {
    // Blanked first, so that a list shorter than the row leaves no old results behind.
    for (engine::Label* label : history)
        setHistoryLabel(label, 0);
    const std::size_t shown = std::min<std::size_t>(numbers.size(), kHistory);
    // The list has its newest result last, while label 0 shows the newest. For 5, 9, 20 the labels
    // from the right read 18, 7 and 3.
    for (std::size_t i = 0; i < shown; ++i)
        setHistoryLabel(history[i], numbers[numbers.size() - 1 - i]);
}

void SceneRoulette::pushHistory(int number) {
    // Runs from the oldest label to the newest, so that each text is copied on before it is
    // overwritten. The oldest result drops out.
    for (std::size_t i = kHistory - 1; i > 0; --i) {
        history[i]->setString(history[i - 1]->getString());
        history[i]->setTextColor(history[i - 1]->getTextColor());
    }
    setHistoryLabel(history[0], number);
}
