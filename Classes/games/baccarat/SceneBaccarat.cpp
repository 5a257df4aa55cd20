// Sections: creation · seats, colours and spots · entering and leaving · touches and drags ·
// stacks on the table · the server's answers to bets · betting and readiness · room state and
// the players · dealing and the winner · payout and the road · a new shoe.

#include "games/baccarat/SceneBaccarat.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "room/Flight.h"
#include "room/Placement.h"
#include "ui/TouchEnded.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Touch.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using engine::ui::Helper;
using engine::ui::Widget;
using Logic = BaccaratLogic;

namespace {

// Each row ties a message id to the method that takes its body; onEnter registers the table.
// onG2CBet takes its body as a pointer and has to cope with null, while the others get a
// reference.
const NetHandlers::Entry<SceneBaccarat> kBaccaratHandlers[] = {
    {ID1_CG_BACCARAT, ID2_G2C_BACCARAT_ROOM_INFO, "SceneBaccarat::onG2CRoomInfo", &SceneBaccarat::onG2CRoomInfo},
    {ID1_CG_BACCARAT, ID2_G2C_BACCRAT_BEGIN, "SceneBaccarat::onG2CBegin", &SceneBaccarat::onG2CBegin},
    {ID1_CG_BACCARAT, ID2_G2C_BACCARAT_BET, "SceneBaccarat::onG2CBet", &SceneBaccarat::onG2CBet},
    {ID1_CG_BACCARAT, ID2_G2C_BACCARAT_UNDO_BET, "SceneBaccarat::onG2CUndoBet", &SceneBaccarat::onG2CUndoBet},
    {ID1_CG_BACCARAT, ID2_G2C_BACCARAT_CHENGE_BET, "SceneBaccarat::onG2CChangeBet", &SceneBaccarat::onG2CChangeBet},
    {ID1_CG_BACCARAT, ID2_G2C_BACCARAT_READY, "SceneBaccarat::onG2CReady", &SceneBaccarat::onG2CReady},
    {ID1_CG_BACCARAT, ID2_G2C_BACCARAT_RESULT, "SceneBaccarat::onG2CResult", &SceneBaccarat::onG2CResult},
};

// The local player's seat first, then the others in view order.
const std::vector<std::string> kSeatMarkers = {"pos_self",    "pos_player1", "pos_player2",
                                               "pos_player3", "pos_player4", "pos_player5"};

constexpr const char* kBetSound = "Sound/Buttons_Bet.mp3";
constexpr const char* kTieChipSound = "Sound/Chips_BetLarge.mp3";
constexpr const char* kChipSound = "Sound/Chips_BetSmall.mp3";
constexpr const char* kTieWinSound = "Sound/Prize_Medium.mp3";
constexpr const char* kWinSound = "Sound/Prize_Small.mp3";
constexpr const char* kNoWinSound = "Sound/Prize_NotWinning.mp3";

constexpr float kLabelFontSize = 20;
// Marks the value label among a selector chip's children, so that the validity callback can find
// it beside the plain face and recolour it.
constexpr int kChipValueTag = 1;
constexpr float kFloatingValueRise = 50;
// Each payout copy starts this much higher than the one before: a bet paid with 8 flights has its
// 7 copies at 0, 5, 10 and so on up to 30 above the chip.
constexpr float kPaidChipRise = 5;
constexpr float kOffTableMargin = 100;
constexpr std::uint8_t kValidOpacity = 255;
// Also the mark of a stack that waits for the server: resetTempChip recognises such stacks by this
// exact opacity. A placed stack must not get it for another reason, and the two opacities must
// stay different.
constexpr std::uint8_t kInvalidOpacity = 100;
const engine::Vec2 kDropOffset(0, 42);
const engine::Color4B kBlack{0, 0, 0, 255};
const engine::Color4B kWhite{255, 255, 255, 255};
const engine::Color4B kGrey{130, 130, 130, 255};

void playSound(const char* file) { engine::AudioEngine::getInstance().playEffect(file); }

// The pattern must take exactly one int. The result is cut to 47 characters and the terminator, so
// a longer picture path would come out shortened.
std::string numbered(const char* pattern, int n) {
    char text[48];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

engine::Size visibleSize() { return engine::Director::getInstance().getVisibleSize(); }

bool isOwn(std::int32_t uid) { return uid == me->uid; }

// For sprites without a record in chipInfos: nothing refers to them any more, so they can go as
// soon as they arrive.
void removeLanded(engine::Node* chip) { chip->removeFromParent(); }

// For a chip that still has a record: its sprite is the key in chipInfos and removeChip needs it
// later, so on arrival it is just hidden and goes with clearAllChip.
void hideLanded(engine::Node* chip) { chip->setVisible(false); }

} // namespace

// ---- creation ----

engine::RefPtr<SceneBaccarat> SceneBaccarat::create() {
    // The RefPtr releases the scene when init fails, so the caller gets either a finished table or
    // null.
    engine::RefPtr<SceneBaccarat> scene(new SceneBaccarat());
    if (!scene->init())
        return nullptr;
    return scene;
}

bool SceneBaccarat::init() {
    if (!Room::init())
        return false;
    addTableBackground(kTableBackground);
    // Colours run from 1 to kColors; getColor turns anything lower into 1.
    for (int color = 1; color <= kColors; ++color)
        colorPool.push_back(color);
    // The local player's spot stays out of the pool, so no other player can draw it.
    for (int spot = 0; spot < kSeats; ++spot) {
        if (spot != kOwnSpot)
            betSpotPool.push_back(spot);
    }
    // Set before the chips are built, because buildSelectorChips takes their values from it.
    roomLevelTable = &Logic::roomLevel(me->roomLevel);
    if (!loadTable())
        return false;
    // Drawn before buildSelectorChips, which reads this colour, and while the pool is still full.
    chipColors[me->uid] = getColorByRand();
    betSpotIndex[me->uid] = kOwnSpot;
    buildSelectorChips();
    buildTableLabels();
    buildCardTable();
    listenToTouches();
    return true;
}

// Loads the layout and looks up the widgets and spots that the rest of the scene relies on. When a
// required one is missing it returns false, which makes init fail, so a mismatched layout shows at
// creation and not in the middle of a game.
bool SceneBaccarat::loadTable() {
    auto layout = engine::ui::LayoutReader::load(kLayout);
    if (!layout)
        return false;
    const engine::Size visible = visibleSize();
    const engine::Size size = layout->getContentSize();
    layout->setPosition((visible.width - size.width) / 2, (visible.height - size.height) / 2);
    // Over the background, under the chips that are added after it at the same depth.
    tableLayer->addChild(layout, kChipZ);
    // A plain pointer is enough, since the table layer holds the layout as its child from here on.
    table = layout.get();
    streachable = Helper::seekWidgetByName(table, "Streachable");
    btnReady = Helper::seekWidgetByName<engine::ui::Button>(streachable, "btn_ready");
    areaWidgets[Logic::kTie] = marker("rect_tie");
    areaWidgets[Logic::kBanker] = marker("rect_banker");
    areaWidgets[Logic::kPlayer] = marker("rect_player");
    numberPlayer = Helper::seekWidgetByName<engine::ui::Text>(streachable, "number_player");
    numberBanker = Helper::seekWidgetByName<engine::ui::Text>(streachable, "number_banker");
    // Later code looks these markers up by name again, for example dialog_info for the size of the
    // status line, so their presence is tested once here.
    for (const char* name : {"number_leftcard", "dialog_info", "card", "card_front", "pos_win_player", "pos_win_banker",
                             "pos_win_tie", "pos_self"}) {
        if (!marker(name))
            return false;
    }
    if (!streachable || !btnReady || !areaWidgets[Logic::kTie] || !areaWidgets[Logic::kBanker] ||
        !areaWidgets[Logic::kPlayer] || !numberPlayer || !numberBanker)
        return false;
    for (int i = 0; i < Logic::kChipKinds; ++i) {
        Widget* slot = marker(numbered("pos_chip%d", i + 1).c_str());
        if (!slot)
            return false;
        // Kept in the table layer's coordinates, because the chips become children of that layer
        // and not of the layout.
        chipSlots[static_cast<std::size_t>(i)] = Placement::inLayer(slot, tableLayer);
    }
    playerSpots = spotList("pos_player");
    bankerSpots = spotList("pos_banker");
    tieSpots = spotList("pos_tie");
    // spotOf indexes these lists with numbers from 0 to kSeats - 1. spotList skips a marker it
    // cannot find, which would shift the ones after it, so the size has to match exactly.
    if (playerSpots.size() != kSeats || bankerSpots.size() != kSeats || tieSpots.size() != kSeats)
        return false;
    btnReady->addTouchEventListener([this](Widget* sender, Widget::TouchEventType type) { onBtnReady(sender, type); });
    btnReady->setVisible(false);
    return true;
}

Widget* SceneBaccarat::marker(const char* name) const {
    return streachable ? Helper::seekWidgetByName(streachable, name) : nullptr;
}

// A widget's position is measured inside its parent, so the parent does the conversion. A missing
// marker gives the origin.
engine::Vec2 SceneBaccarat::worldOf(const char* name) const {
    Widget* widget = marker(name);
    return widget ? widget->getParent()->convertToWorldSpace(widget->getPosition()) : engine::Vec2();
}

// Markers 1 to kSeats - 1 fill the indexes 0 to kSeats - 2, and the local player's own marker
// comes last. The order matters, because betSpotIndex holds positions in this list.
std::vector<engine::Vec2> SceneBaccarat::spotList(const char* prefix) const {
    std::vector<engine::Vec2> spots;
    for (int i = 1; i < kSeats; ++i) {
        if (Widget* spot = marker((std::string(prefix) + "_" + std::to_string(i)).c_str()))
            spots.push_back(Placement::inLayer(spot, tableLayer));
    }
    if (Widget* own = marker((std::string(prefix) + "_my").c_str()))
        spots.push_back(Placement::inLayer(own, tableLayer));
    return spots;
}

// Selector chips get records in chipInfos just like placed stacks. No area is set in them here,
// while addStackSprite sets one for a stack; the loops over chipInfos tell the two kinds apart by
// comparing betpos with kNoArea.
void SceneBaccarat::buildSelectorChips() {
    const int color = chipColors[me->uid];
    for (int i = 0; i < Logic::kChipKinds; ++i) {
        const auto index = static_cast<std::size_t>(i);
        auto sprite = engine::Sprite::create(numbered(kChipPicture, color));
        sprite->setPosition(chipSlots[index]);
        // The driver and the tour drag them by name.
        sprite->setName(numbered("chip_select%d", i + 1));
        tableLayer->addChild(sprite, kChipZ);
        // The sprite's address is the key and the table layer owns the sprite, so a record has to
        // be erased before its sprite is gone.
        SChipInfo& info = chipInfos[sprite.get()];
        info.sprite = sprite.get();
        info.color = color;
        info.value = roomLevelTable->chips[index];
        info.uid = me->uid;
        info.putIn = std::make_unique<XPutIn>();
        configurePutIn(*info.putIn, sprite.get());
        // The label is looked up by its tag when the callback runs, because it is added to the
        // sprite further down, after the callback has been set.
        info.putIn->setValidChanged([](engine::Node* target, bool valid) {
            target->setOpacity(valid ? kValidOpacity : kInvalidOpacity);
            if (auto* value = dynamic_cast<engine::Label*>(target->getChildByTag(kChipValueTag)))
                value->setTextColor(valid ? kBlack : kGrey);
        });
        selectorChips[index] = sprite.get();
        // The value sits on a plain face that hides the chip picture's own mark; a chip that
        // cannot be placed fades, and its value turns grey.
        const engine::Vec2 centre(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2);
        auto face = engine::Sprite::create(kChipFacePicture);
        face->setPosition(centre);
        sprite->addChild(face);
        auto value = engine::Label::createWithSystemFont(Utility::forShort(info.value), "Arial", kLabelFontSize);
        value->setTextColor(kBlack);
        value->setPosition(centre);
        sprite->addChild(value, 0, kChipValueTag);
    }
}

void SceneBaccarat::buildTableLabels() {
    auto counter = engine::Label::createWithSystemFont("", "Arial", kLabelFontSize);
    counter->setTextColor(kBlack);
    // worldOf answers in world coordinates and the label hangs in the table layer, hence the way
    // back into that layer's space.
    counter->setPosition(tableLayer->convertToNodeSpace(worldOf("number_leftcard")));
    counter->setVisible(false);
    tableLayer->addChild(counter, kCounterZ);
    leftCountLabel = counter.get();

    auto win = engine::Sprite::create(kWinPicture);
    win->setName("win_marker");
    win->setVisible(false);
    // The marker hangs on the scene itself and not on the table layer, so onEffectStartGameEnd
    // places it with the scene's own convertToNodeSpace.
    addChild(win, 2, kWinMarkerTag);
    winMarker = win.get();

    const engine::Size visible = visibleSize();
    statusLine.init(this, marker("dialog_info")->getContentSize(), {visible.width / 2, visible.height / 2});
    road.init(tableLayer);
}

void SceneBaccarat::buildCardTable() {
    BaccaratComponent::CardPlaces places;
    for (int n = 1; n <= 6; ++n)
        places.backs[static_cast<std::size_t>(n - 1)] = worldOf(numbered("card%d_back", n).c_str());
    if (Widget* point = marker("card_point"))
        places.point = point->getPosition();
    if (Widget* suit = marker("card_suit"))
        places.suit = suit->getPosition();
    // The cast to int drops the fraction: a marker 90 wide gives a step of 22, not 22.5. Without
    // the marker the step keeps its default of 0.
    if (Widget* second = marker("card2_back"))
        places.burnStep = static_cast<float>(static_cast<int>(second->getContentSize().width / 4));
    // The first callback takes one off the counter for each card reported, so leftCards must hold
    // the right count when a deal starts. The second passes the card table's status codes on to
    // the status line.
    cardTable.init(this, places, numberPlayer, numberBanker,
                   {[this] { updateLeftCount(leftCards - 1); }, [this](int code) { setCurTextInfo(code); }});
}

void SceneBaccarat::listenToTouches() {
    touchListener.build(
        false, [this](engine::Touch* touch) { return onTouchBegan(touch); },
        [this](engine::Touch* touch) { onTouchMoved(touch); }, [this](engine::Touch* touch) { onTouchEnded(touch); });
    touchListener.start(-1);
}

double SceneBaccarat::now() const { return engine::Director::getInstance().getClock().now(); }

// ---- seats, colours and spots ----

void SceneBaccarat::initSeats(std::vector<SeatPlace>& seats) {
    appendSeatsAtMarkers(seats, streachable, kSeatMarkers, engine::Vec2(0.5f, 0.5f));
}

// The process-wide generator is seeded once at start; reseeding it here with the second would
// give two players who sit down within one second the same colour.
int SceneBaccarat::getColorByRand() {
    // An empty pool gives -1, which giveColorAndSpot stores as it is. getColor then answers 1 for
    // that player, and pushInfoTable refuses to take the -1 back.
    if (colorPool.empty())
        return -1;
    const auto at = static_cast<std::size_t>(lrand48()) % colorPool.size();
    const int color = colorPool[at];
    // A drawn colour leaves the pool, so nobody else can draw it until it is given back.
    colorPool.erase(colorPool.begin() + static_cast<std::ptrdiff_t>(at));
    return color;
}

// Draws like getColorByRand, with -1 when no spot is left; spotOf copes with that value.
int SceneBaccarat::getBetIndexByRand() {
    if (betSpotPool.empty())
        return -1;
    const auto at = static_cast<std::size_t>(lrand48()) % betSpotPool.size();
    const int index = betSpotPool[at];
    betSpotPool.erase(betSpotPool.begin() + static_cast<std::ptrdiff_t>(at));
    return index;
}

void SceneBaccarat::pushInfoTable(int color) {
    // The search keeps a colour from entering the pool twice, which would let two players draw it.
    if (color > 0 && std::find(colorPool.begin(), colorPool.end(), color) == colorPool.end())
        colorPool.push_back(color);
}

void SceneBaccarat::pushBetIndexTable(int index) {
    // Besides duplicates and -1, kOwnSpot is turned away, so the local player's place cannot get
    // into the pool by this route.
    if (index >= 0 && index != kOwnSpot &&
        std::find(betSpotPool.begin(), betSpotPool.end(), index) == betSpotPool.end())
        betSpotPool.push_back(index);
}

// Keeps what a player already has. It can therefore run again for the same player, as when a room
// state follows a join, without using up a second colour or spot.
void SceneBaccarat::giveColorAndSpot(std::int32_t uid) {
    if (chipColors.count(uid) == 0)
        chipColors[uid] = getColorByRand();
    if (betSpotIndex.count(uid) == 0)
        betSpotIndex[uid] = getBetIndexByRand();
}

int SceneBaccarat::getColor(std::int32_t uid) const {
    const auto found = chipColors.find(uid);
    // An unknown player gets colour 1, and so does one whose draw gave -1, since max(-1, 1) is 1.
    // The picture names built from the colour thus never contain zero or a negative number.
    return found == chipColors.end() ? 1 : std::max(found->second, 1);
}

engine::Vec2 SceneBaccarat::spotOf(std::int32_t uid, int area) const {
    const auto found = betSpotIndex.find(uid);
    // A player without a spot, or with -1 from an empty pool, shares the local player's spot,
    // which keeps the index inside the list.
    const int index = found == betSpotIndex.end() || found->second < 0 ? kOwnSpot : found->second;
    const std::vector<engine::Vec2>& spots = area == Logic::kPlayer   ? playerSpots
                                             : area == Logic::kBanker ? bankerSpots
                                                                      : tieSpots;
    return spots[static_cast<std::size_t>(index)];
}

engine::Rect SceneBaccarat::areaRect(int area) const {
    if (!Logic::isArea(area))
        return {};
    return areaWidgets[static_cast<std::size_t>(area)]->getWorldBoundingBox();
}

// ---- entering and leaving ----

void SceneBaccarat::onEnter() {
    Room::onEnter();
    netHandlers.add(this, kBaccaratHandlers);
    // The first seat view is the local player's, as pos_self leads kSeatMarkers.
    if (!seatViews.empty()) {
        seatViews.front()->showSelf(true);
        seatViews.front()->updateChips(me->chips);
    }
}

// ---- touches and drags ----

bool SceneBaccarat::onTouchBegan(engine::Touch* touch) {
    // Tested in addition to the chips' validity, because updateBetValue may mark selector chips
    // valid outside the betting, as it does when a new shoe starts.
    if (round != Round::Betting)
        return false;
    bool claimed = false;
    for (auto& [sprite, info] : chipInfos) {
        if (info.putIn && info.putIn->touchBegan(touch->getLocation()))
            claimed = true;
    }
    return claimed;
}

void SceneBaccarat::onTouchMoved(engine::Touch* touch) {
    if (round != Round::Betting)
        return;
    for (auto& [sprite, info] : chipInfos) {
        if (info.putIn)
            info.putIn->touchMoved(touch->getLocation());
    }
}

void SceneBaccarat::onTouchEnded(engine::Touch* touch) {
    if (round != Round::Betting)
        return;
    // A drop may remove records; the handlers of the touch are collected first.
    std::vector<XPutIn*> handlers;
    for (auto& [sprite, info] : chipInfos) {
        if (info.putIn && info.putIn->isDragging())
            handlers.push_back(info.putIn.get());
    }
    // touchEnded can run a drop, which may add or erase records, so the inner loop stops right
    // after the call. Looking each handler up again beforehand makes sure that an earlier drop has
    // not destroyed it together with its record.
    for (XPutIn* handler : handlers) {
        for (const auto& [sprite, info] : chipInfos) {
            if (info.putIn.get() == handler) {
                handler->touchEnded(touch->getLocation());
                break;
            }
        }
    }
}

// Gives a chip its drag behaviour, the same for selector chips and the local player's stacks. The
// area rectangles are measured at this moment, so the area widgets must already be in their final
// place.
void SceneBaccarat::configurePutIn(XPutIn& putIn, engine::Sprite* sprite) {
    putIn.initTarget(sprite);
    putIn.setOffset(kDropOffset);
    putIn.setTouchBegan([this](engine::Node* chip) { chipTouchBegan(chip); });
    putIn.setTouchMove([this](engine::Node* chip, const engine::Vec2& location) { chipTouchMove(chip, location); });
    putIn.setTouchEnd([this](engine::Node* chip) { chipTouchEnd(chip); });
    for (int area : {Logic::kPlayer, Logic::kBanker, Logic::kTie}) {
        putIn.addContainCallbackBegan(
            area, areaRect(area), [this](int id) { chipContainerBegan(id); },
            [this](int id, const engine::Vec2& location) { chipContainerEnd(id, location); },
            [this](int id) { chipContainerCancel(id); });
    }
}

void SceneBaccarat::chipTouchBegan(engine::Node* chip) {
    // The area callbacks receive an area id but no chip, so the dragged chip is remembered here
    // for them.
    touchedChip = chip;
    // Each gesture decides afresh whether it ends in a request.
    pendingChip = nullptr;
    playSound(kBetSound);
}

void SceneBaccarat::chipTouchMove(engine::Node* chip, const engine::Vec2& location) {
    // The floating copy is made at the first move and found again by its tag at the later ones, so
    // one drag has one copy.
    if (!tableLayer->getChildByTag(kFloatingChipTag)) {
        if (const SChipInfo* info = record(touchedChip))
            createMoveChip(info->value, info->color);
    }
    if (engine::Node* floating = tableLayer->getChildByTag(kFloatingChipTag))
        floating->setPosition(tableLayer->convertToNodeSpace(location));
}

void SceneBaccarat::createMoveChip(std::int64_t value, int color) {
    auto floating = engine::Node::create();
    auto ring = engine::Sprite::create(kRingPicture);
    const engine::Vec2 centre(0, ring->getContentSize().height / 6);
    ring->setPosition(centre);
    floating->addChild(ring);
    auto chip = engine::Sprite::create(numbered(kSmallChipPicture, color));
    chip->setPosition(centre);
    floating->addChild(chip);
    auto label = engine::Label::createWithSystemFont(Utility::forShort(value), "Arial", kLabelFontSize);
    label->setTextColor(kWhite);
    label->setPosition(centre + engine::Vec2(0, kFloatingValueRise));
    floating->addChild(label);
    tableLayer->addChild(floating, 0, kFloatingChipTag);
}

void SceneBaccarat::chipContainerBegan(int area) {
    if (Logic::isArea(area))
        areaWidgets[static_cast<std::size_t>(area)]->setVisible(true);
}

void SceneBaccarat::chipContainerCancel(int) {
    hideAreaRects();
    pendingChip = nullptr;
}

void SceneBaccarat::hideAreaRects() {
    for (int area : {Logic::kPlayer, Logic::kBanker, Logic::kTie})
        areaWidgets[static_cast<std::size_t>(area)]->setVisible(false);
}

// Decides what a drop on an area means. On the chip's own area, or against a stack on the opposite
// side, pendingChip is set and nothing is sent, so chipTouchEnd does not take the drop for an
// undo. Otherwise a waiting stack is set up, and then a move is requested for a placed chip or a
// bet for a selector chip.
void SceneBaccarat::chipContainerEnd(int area, const engine::Vec2&) {
    hideAreaRects();
    const SChipInfo* touched = record(touchedChip);
    if (!touched)
        return;
    if (touched->betpos == area) {
        pendingChip = touchedChip;
        return;
    }
    // Player and banker exclude each other, so an own stack on the other side blocks the drop.
    // When that stack is the dragged chip itself the drop goes on, since moving it from banker to
    // player empties the banker side.
    const SChipInfo* opposite = stackOf(me->uid, Logic::opposite(area));
    if (opposite && opposite->sprite != touchedChip) {
        pendingChip = touchedChip;
        return;
    }
    // Copied before addBetChip changes the records, so the requests below do not depend on the
    // touched record any more.
    const int from = touched->betpos;
    const std::int64_t value = touched->value;
    addBetChip(me->uid, area);
    if (from != Logic::kNoArea) {
        msg_c2g_baccarat_change_bet change;
        change.set_frompos(static_cast<E_BACCARAT_BET_POS>(from));
        change.set_topos(static_cast<E_BACCARAT_BET_POS>(area));
        sendRequest(ID2_C2G_BACCARAT_CHANGE_BET, &change);
        return;
    }
    msg_betinfo bet;
    bet.set_betpos(static_cast<E_BACCARAT_BET_POS>(area));
    bet.set_bets(static_cast<std::uint64_t>(value));
    sendRequest(ID2_C2G_BACCARAT_BET, &bet);
}

void SceneBaccarat::chipTouchEnd(engine::Node*) {
    tableLayer->removeChildByTag(kFloatingChipTag);
    // A set pendingChip means chipContainerEnd has dealt with the drop. If it is null the chip was
    // let go outside the areas: a placed stack is then taken back with an undo request, while a
    // selector chip has nothing to undo.
    if (pendingChip)
        return;
    const SChipInfo* touched = record(touchedChip);
    if (!touched || touched->betpos == Logic::kNoArea)
        return;
    msg_c2g_baccarat_undo_bet undo;
    undo.set_betpos(static_cast<E_BACCARAT_BET_POS>(touched->betpos));
    sendRequest(ID2_C2G_BACCARAT_UNDO_BET, &undo);
}

void SceneBaccarat::sendRequest(std::uint16_t id2, const google::protobuf::Message* body) {
    Net::instance().send(ID1_CG_BACCARAT, id2, 0, body);
}

// ---- stacks on the table ----

SceneBaccarat::SChipInfo* SceneBaccarat::record(engine::Node* sprite) {
    // The cast just gives the pointer the type of the key. A node without a record, null included,
    // gives null.
    const auto found = chipInfos.find(static_cast<engine::Sprite*>(sprite));
    return found == chipInfos.end() ? nullptr : &found->second;
}

// A player has at most one stack on an area, so the first match is the answer. Selector chips
// cannot match, because kNoArea is turned away before the search.
SceneBaccarat::SChipInfo* SceneBaccarat::stackOf(std::int32_t uid, int area) {
    if (!Logic::isArea(area))
        return nullptr;
    for (auto& [sprite, info] : chipInfos) {
        if (info.uid == uid && info.betpos == area)
            return &info;
    }
    return nullptr;
}

const SceneBaccarat::SChipInfo* SceneBaccarat::findStack(std::int32_t uid, int area) const {
    // stackOf changes nothing itself, so casting const away is harmless here, and the caller gets
    // the record back as const.
    return const_cast<SceneBaccarat*>(this)->stackOf(uid, area);
}

// The new record has no drag handler. addBetChip adds one afterwards, which is why the local
// player's stacks can be dragged and those of others cannot.
SceneBaccarat::SChipInfo& SceneBaccarat::addStackSprite(std::int32_t uid, int area, std::int64_t value,
                                                        const engine::Vec2& from) {
    const int color = getColor(uid);
    engine::Sprite* sprite = chipSprite(color, from, kChipZ);
    sprite->setName(std::to_string(uid) + "chip" + std::to_string(area));
    SChipInfo& info = chipInfos[sprite];
    info.sprite = sprite;
    info.color = color;
    info.value = value;
    info.uid = uid;
    info.betpos = area;
    return info;
}

// Makes no record, so the loops over chipInfos do not take a flying copy for a stack. The table
// layer keeps the sprite alive after the local pointer is gone.
engine::Sprite* SceneBaccarat::chipSprite(int color, const engine::Vec2& position, int z) {
    auto sprite = engine::Sprite::create(numbered(kSmallChipPicture, color));
    sprite->setPosition(position);
    tableLayer->addChild(sprite, z);
    return sprite.get();
}

// Sets up an own stack that waits for the server's answer. An existing stack is dimmed with its
// value unchanged; a new one starts with the value 0, by which dropUnconfirmed knows later that it
// holds no confirmed chips.
void SceneBaccarat::addBetChip(std::int32_t uid, int area) {
    if (SChipInfo* existing = stackOf(uid, area)) {
        pendingChip = existing->sprite;
        existing->sprite->setOpacity(kInvalidOpacity);
        if (existing->putIn)
            existing->putIn->setIsValid(false);
        return;
    }
    SChipInfo& info = addStackSprite(uid, area, 0, spotOf(uid, area));
    info.putIn = std::make_unique<XPutIn>();
    configurePutIn(*info.putIn, info.sprite);
    pendingChip = info.sprite;
    setCancelChip(area);
}

void SceneBaccarat::setOKChip(int area) { markOwnStack(area, true); }

void SceneBaccarat::setCancelChip(int area) { markOwnStack(area, false); }

// A stack the server has confirmed shows in full and may be dragged; one still waiting for
// its answer is dimmed and stays where it is.
void SceneBaccarat::markOwnStack(int area, bool confirmed) {
    SChipInfo* stack = stackOf(me->uid, area);
    if (!stack)
        return;
    stack->sprite->setOpacity(confirmed ? kValidOpacity : kInvalidOpacity);
    if (stack->putIn)
        stack->putIn->setIsValid(confirmed);
}

// A refused bet or move: a stack made for it goes, a stack that held confirmed chips stays as
// the server keeps it.
void SceneBaccarat::dropUnconfirmed(int area) {
    SChipInfo* stack = stackOf(me->uid, area);
    if (!stack)
        return;
    if (stack->value > 0) {
        setOKChip(area);
        return;
    }
    removeChip(stack->sprite);
}

// The two remembered pointers are cleared first so that they cannot outlive the sprite. Erasing
// the record also destroys its drag handler and ends any pointer or reference to the record, so
// callers must read what they need from it before this call.
void SceneBaccarat::removeChip(engine::Node* sprite) {
    if (pendingChip == sprite)
        pendingChip = nullptr;
    if (touchedChip == sprite)
        touchedChip = nullptr;
    chipInfos.erase(static_cast<engine::Sprite*>(sprite));
    sprite->removeFromParent();
}

void SceneBaccarat::removeChipsOf(std::int32_t uid) {
    // Collected first, because removeChip erases from the map that the loop walks through.
    std::vector<engine::Sprite*> gone;
    for (const auto& [sprite, info] : chipInfos) {
        if (info.uid == uid && info.betpos != Logic::kNoArea)
            gone.push_back(sprite);
    }
    for (engine::Sprite* sprite : gone)
        removeChip(sprite);
}

void SceneBaccarat::resetTempChip() {
    // A drag under way when the betting closes ends here, without a drop.
    for (auto& [sprite, info] : chipInfos) {
        if (info.putIn)
            info.putIn->cancel();
    }
    tableLayer->removeChildByTag(kFloatingChipTag);
    hideAreaRects();
    pendingChip = nullptr;
    std::vector<engine::Sprite*> unconfirmed;
    for (const auto& [sprite, info] : chipInfos) {
        if (info.betpos != Logic::kNoArea && sprite->getOpacity() == kInvalidOpacity)
            unconfirmed.push_back(sprite);
    }
    // Dimmed stacks still had a request open. With 5,000 confirmed and another 1,000 waiting, the
    // value is still 5,000 and the stack is shown in full again; a stack with 0 existed for the
    // request alone and goes.
    for (engine::Sprite* sprite : unconfirmed) {
        if (chipInfos[sprite].value > 0)
            setOKChip(chipInfos[sprite].betpos);
        else
            removeChip(sprite);
    }
}

// Removes the stacks of all players; the selector chips stay, since their betpos is kNoArea.
void SceneBaccarat::clearAllChip() {
    std::vector<engine::Sprite*> placed;
    for (const auto& [sprite, info] : chipInfos) {
        if (info.betpos != Logic::kNoArea)
            placed.push_back(sprite);
    }
    for (engine::Sprite* sprite : placed)
        removeChip(sprite);
}

// Sends a chip to a point of the table layer; `landed` decides what becomes of it there.
void SceneBaccarat::flyChip(engine::Node* sprite, const engine::Vec2& to, Flight::Landed landed, float delay) {
    // `to` is given in the table layer's space, while the flight gets a world position.
    Flight::send(sprite, tableLayer->convertToWorldSpace(to), {delay, kChipFlightSeconds, 0, 0}, std::move(landed));
}

engine::Vec2 SceneBaccarat::seatChipPos(std::int32_t uid) const {
    PlayerView* view = getPlayerViewByUID(uid);
    if (!view)
        return {};
    // Payouts and returned bets end at this point, and the bets of other players start from it. A
    // player without a view gets the layer's origin.
    return tableLayer->convertToNodeSpace(isOwn(uid) ? view->getSelfFacePos() : view->getOtherChipPos());
}

// ---- the server's answers to bets ----

void SceneBaccarat::onG2CBet(const tagNetPacketHead* head, const msg_g2c_baccarat_bet* parsed) {
    const bool refused =
        head->code == common::code::kBaccaratBetRefused || head->code == common::code::kBaccaratBetOverLimit;
    if (refused) {
        const SChipInfo* pending = record(pendingChip);
        // Without a body the area is taken from the chip that waits for the answer. With neither,
        // the area is 0 and dropUnconfirmed finds no stack.
        const int area = parsed ? static_cast<int>(parsed->betinfo().betpos()) : pending ? pending->betpos : 0;
        dropUnconfirmed(area);
        return;
    }
    PlayerInfo bettor;
    if (!parsed || !getPlayerInfoBySeat(static_cast<std::int32_t>(parsed->seatid()), bettor))
        return;
    const msg_g2c_baccarat_bet& bet = *parsed;
    const int area = static_cast<int>(bet.betinfo().betpos());
    const auto amount = static_cast<std::int64_t>(bet.betinfo().bets());
    if (!Logic::isArea(area))
        return;
    if (isOwn(bettor.uid)) {
        if (head->code != common::code::kBaccaratBetAccepted)
            return;
        // addBetChip has already put the dimmed stack on the table at the drop, so the answer
        // confirms it and adds the amount: 1,000 with 500 accepted becomes 1,500. myRoundBet grows
        // by the same amount, after which updateBetValue judges again which selector chips still
        // fit.
        setOKChip(area);
        roundChips -= amount;
        if (SChipInfo* stack = stackOf(me->uid, area))
            stack->value += amount;
        myRoundBet += amount;
        updateBetValue();
        return;
    }
    PlayerView* view = getPlayerViewBySeat(bettor.seat);
    if (!view)
        return;
    // One stack per player and area: a chip that joins a stack flies in and adds to it.
    const engine::Vec2 spot = spotOf(bettor.uid, area);
    if (SChipInfo* stack = stackOf(bettor.uid, area)) {
        stack->value += amount;
        // The amount is booked at once and not on landing. The sprite in the air has no record and
        // disappears when it arrives.
        engine::Sprite* flying = chipSprite(getColor(bettor.uid), seatChipPos(bettor.uid), kChipZ);
        flyChip(flying, spot, removeLanded);
        return;
    }
    SChipInfo& stack = addStackSprite(bettor.uid, area, amount, seatChipPos(bettor.uid));
    // The first chip on an area is the stack itself, so it stays where it lands.
    flyChip(stack.sprite, spot, nullptr);
}

void SceneBaccarat::onG2CUndoBet(const tagNetPacketHead* head, const msg_g2c_baccarat_undo_bet& undo) {
    if (head->code != common::code::kBaccaratUndoAccepted)
        return;
    PlayerInfo player;
    if (!getPlayerInfoBySeat(static_cast<std::int32_t>(undo.seatid()), player))
        return;
    SChipInfo* stack = stackOf(player.uid, static_cast<int>(undo.betpos()));
    if (!stack)
        return;
    if (isOwn(player.uid)) {
        // Both sums read the value before removeChip erases the record that holds it.
        myRoundBet -= stack->value;
        roundChips += stack->value;
        removeChip(stack->sprite);
        updateBetValue();
        return;
    }
    // Erased before the flight, so the area counts as empty at once and a new bet there starts its
    // own stack while this sprite is still in the air.
    engine::Sprite* sprite = stack->sprite;
    chipInfos.erase(sprite);
    flyChip(sprite, seatChipPos(player.uid), removeLanded);
}

void SceneBaccarat::onG2CChangeBet(const tagNetPacketHead* head, const msg_g2c_baccarat_change_bet& change) {
    PlayerInfo player;
    if (!getPlayerInfoBySeat(static_cast<std::int32_t>(change.seatid()), player))
        return;
    const int from = static_cast<int>(change.frompos());
    const int to = static_cast<int>(change.topos());
    if (isOwn(player.uid)) {
        if (head->code == common::code::kBaccaratChangeRefused ||
            head->code == common::code::kBaccaratChangeOverLimit) {
            // The drop changed nothing at `from`, so a refused move just needs the waiting stack
            // at the target put right.
            dropUnconfirmed(to);
            return;
        }
        SChipInfo* source = stackOf(me->uid, from);
        SChipInfo* destination = stackOf(me->uid, to);
        if (head->code != common::code::kBaccaratChangeAccepted || !source || !destination)
            return;
        // The target was set up by the drop and holds 0 or its confirmed value. The sum has to
        // come before removeChip, which erases the source's record. myRoundBet stays as it is,
        // because a move does not change the total over the areas.
        destination->value += source->value;
        setOKChip(to);
        removeChip(source->sprite);
        touchedChip = nullptr;
        return;
    }
    if (head->code != common::code::kBaccaratChangeAccepted)
        return;
    SChipInfo* source = stackOf(player.uid, from);
    if (!source)
        return;
    // Two stacks become one: the value moves at once, and the source's sprite flies over without a
    // record and goes on landing.
    if (SChipInfo* destination = stackOf(player.uid, to)) {
        destination->value += source->value;
        engine::Sprite* sprite = source->sprite;
        chipInfos.erase(sprite);
        flyChip(sprite, destination->sprite->getPosition(), removeLanded);
        return;
    }
    // With no stack at the target the record is kept and changes its area, and the sprite gets the
    // name that addStackSprite would have given it there.
    source->betpos = to;
    source->sprite->setName(std::to_string(player.uid) + "chip" + std::to_string(to));
    flyChip(source->sprite, spotOf(player.uid, to), nullptr);
}

void SceneBaccarat::onG2CReady(const tagNetPacketHead* head, const msg_g2c_baccarat_ready& ready) {
    PlayerInfo player;
    if (!getPlayerInfoBySeat(static_cast<std::int32_t>(ready.seatid()), player))
        return;
    if (isOwn(player.uid)) {
        round = Round::Waiting;
        // Must come before disableBet: resetTempChip may mark a stack valid again through
        // setOKChip, and disableBet has to have the last word.
        resetTempChip();
        disableBet();
        setCurTextInfo(kStatusWaiting);
        return;
    }
    if (PlayerView* view = getPlayerViewBySeat(player.seat)) {
        view->showOthers();
        view->showShareName();
    }
}

// ---- betting and readiness ----

void SceneBaccarat::updateBetValue() {
    // The chips are judged by the limit and the purse, whatever the round is. On level 1 with
    // 9,400 already bet, 600 are left: chips of 100 and 500 fit if the purse covers them, those of
    // 1,000 and more do not.
    for (engine::Sprite* sprite : selectorChips) {
        SChipInfo& info = chipInfos[sprite];
        info.putIn->setIsValid(Logic::chipAllowed(info.value, roomLevelTable->maxBet, myRoundBet, me->chips));
    }
}

void SceneBaccarat::enableBet() {
    // A stack with the value 0 still waits for its first answer and stays locked. The selector
    // chips are all switched on here, and updateBetValue then narrows them to what the limit and
    // the purse allow.
    for (auto& [sprite, info] : chipInfos) {
        if (info.putIn && (info.betpos == Logic::kNoArea || info.value > 0))
            info.putIn->setIsValid(true);
    }
    updateBetValue();
}

void SceneBaccarat::disableBet() {
    for (auto& [sprite, info] : chipInfos) {
        if (info.putIn)
            info.putIn->setIsValid(false);
    }
}

void SceneBaccarat::updateStateBetting(float seconds) {
    btnReady->setVisible(true);
    if (!seatViews.empty()) {
        // When the time runs out the player is reported ready, just as if the button had been
        // pressed.
        seatViews.front()->showShareTimer(seconds, [this] { onReadyTimeEnd(); });
        seatViews.front()->updateChips(me->chips);
    }
    enableBet();
    round = Round::Betting;
}

// Does not touch `round`; the caller sets it, because the same look serves the waiting after a bet
// and the cut of a new shoe.
void SceneBaccarat::updateStateResult() {
    btnReady->setVisible(false);
    if (!seatViews.empty())
        seatViews.front()->showShareName();
    disableBet();
}

void SceneBaccarat::updateStateWait() { updateStateResult(); }

void SceneBaccarat::onBtnReady(Widget*, Widget::TouchEventType type) {
    // The button is hidden once the betting is closed, so a late event cannot send a second
    // request.
    if (!touchEnded(type) || !btnReady->isVisible())
        return;
    onReadyTimeEnd();
}

// Reached from the button and from the local player's timer. round changes first, which turns
// touches away while the request is under way; stacks still waiting for an answer are sorted out
// when onG2CReady brings the reply.
void SceneBaccarat::onReadyTimeEnd() {
    round = Round::Waiting;
    updateStateResult();
    sendRequest(ID2_C2G_BACCARAT_READY);
}

void SceneBaccarat::onOtherReadyTimeEnd(std::int32_t uid) {
    if (PlayerView* view = getPlayerViewByUID(uid))
        view->showShareName();
}

void SceneBaccarat::runOtherTimers(float seconds) {
    for (const auto& [uid, info] : _player_infos) {
        if (isOwn(uid))
            continue;
        if (PlayerView* view = getPlayerViewBySeat(info.seat)) {
            // A lambda cannot capture a structured binding before C++20, hence the copy. It holds
            // the uid and not the view, so that onOtherReadyTimeEnd looks the view up afresh and
            // does nothing if the player has none by then.
            const std::int32_t player = uid;
            view->showShareTimer(seconds, [this, player] { onOtherReadyTimeEnd(player); });
        }
    }
}

// The number is kept beside the text, because the card table's callback counts down from it.
void SceneBaccarat::updateLeftCount(int n) {
    leftCards = n;
    leftCountLabel->setString(Strings::instance().val("ba_LeftCount") + std::to_string(n));
    leftCountLabel->setVisible(true);
}

void SceneBaccarat::setCurTextInfo(int code) { statusLine.setCurTextInfo(code); }

// ---- room state and the players ----

void SceneBaccarat::onG2CRoomInfo(const tagNetPacketHead* head, const msg_g2c_baccarat_room_info& info) {
    // Runs from the last entry to the first, so entry 0 is added last and stands on the road as
    // the newest result.
    for (int i = info.historywinpos_size() - 1; i >= 0; --i)
        road.addResult(static_cast<int>(info.historywinpos(i)));
    const auto timeLeft = static_cast<float>(info.time_left());
    if (!seatViews.empty()) {
        roundChips = me->chips;
        // A room state that arrives during the cut must not open the betting while the cards still
        // move. Its remaining time is stored with the moment of arrival, and
        // onEffectCutAndDisplayEnd takes off what has passed since.
        if (round == Round::Cutting) {
            if (info.state() == E_BACCARAT_STATE_BETTING) {
                savedTimeLeft = timeLeft;
                savedAt = now();
            }
        } else if (info.state() != E_BACCARAT_STATE_BETTING) {
            round = Round::Waiting;
            updateStateResult();
        } else {
            updateStateBetting(timeLeft);
            myRoundBet = 0;
            updateBetValue();
            runOtherTimers(timeLeft);
        }
    }
    for (const msg_player_bet_info& bets : info.playerbetinfos()) {
        PlayerInfo player;
        // The local player's entry is passed over, so own stacks are not built from this message.
        if (!getPlayerInfoBySeat(static_cast<std::int32_t>(bets.seatid()), player) || isOwn(player.uid))
            continue;
        PlayerView* view = getPlayerViewBySeat(player.seat);
        if (!view)
            continue;
        if (bets.playerstate() == E_BACCARAT_PLAYER_STATE_READY) {
            view->showShareName();
        } else if (bets.playerstate() == E_BACCARAT_PLAYER_STATE_NORMAL) {
            const std::int32_t uid = player.uid;
            view->showShareTimer(timeLeft, [this, uid] { onOtherReadyTimeEnd(uid); });
        }
        giveColorAndSpot(player.uid);
        for (const msg_betinfo& bet : bets.betinfos()) {
            const int area = static_cast<int>(bet.betpos());
            if (!Logic::isArea(area))
                continue;
            // Several entries for one area add up in one stack, which keeps to a single stack per
            // player and area.
            if (SChipInfo* stack = stackOf(player.uid, area))
                stack->value += static_cast<std::int64_t>(bet.bets());
            else
                addStackSprite(player.uid, area, static_cast<std::int64_t>(bet.bets()), spotOf(player.uid, area));
        }
    }
    // During the cut the counter runs from the value startNewShoe gave it, and the server's figure
    // would upset that count.
    if (round != Round::Cutting)
        updateLeftCount(static_cast<int>(info.left_pokernum()));
}

void SceneBaccarat::onG2CBegin(const tagNetPacketHead* head, const msg_g2c_baccarat_begin& begin) {
    // A show that could not run (a result without cards) ends here too.
    if (begin.has_firstcard()) {
        startNewShoe(static_cast<unsigned char>(begin.firstcard()));
        return;
    }
    roundChips = me->chips;
    clearAllChip();
    updateStateBetting(kBettingSeconds);
    runOtherTimers(kBettingSeconds);
    // updateStateBetting has just judged the chips by the total of the last game, so they are
    // judged again with the new total of 0.
    myRoundBet = 0;
    updateBetValue();
}

void SceneBaccarat::onMsgPlayerJoin(const tagNetPacketHead* head, const msg_g2c_room_player_join& join) {
    Room::onMsgPlayerJoin(head, join);
    PlayerView* view = getPlayerViewBySeat(join.seat());
    if (!view || isOwn(join.uid()))
        return;
    giveColorAndSpot(join.uid());
    view->setChipColor(getColor(join.uid()));
    // A newcomer gets the time left on the local player's timer, so that both run out together.
    // Without a running timer just the name is shown.
    const float left = seatViews.empty() ? 0 : seatViews.front()->getTimer();
    if (left > 0) {
        const std::int32_t uid = join.uid();
        view->showShareTimer(left, [this, uid] { onOtherReadyTimeEnd(uid); });
    } else {
        view->showShareName();
    }
}

void SceneBaccarat::onMsgPlayerLeave(const tagNetPacketHead* head, const msg_g2c_player_leave_room& leave) {
    Room::onMsgPlayerLeave(head, leave);
    const auto uid = static_cast<std::int32_t>(leave.uid());
    if (isOwn(uid))
        return;
    // Colour and spot go back to the pools for the next player. The entries are erased as well;
    // otherwise giveColorAndSpot would give a returning player the old ones, which somebody else
    // may hold by then.
    if (const auto color = chipColors.find(uid); color != chipColors.end()) {
        pushInfoTable(color->second);
        chipColors.erase(color);
    }
    if (const auto spot = betSpotIndex.find(uid); spot != betSpotIndex.end()) {
        pushBetIndexTable(spot->second);
        betSpotIndex.erase(spot);
    }
    removeChipsOf(uid);
}

void SceneBaccarat::onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update) {
    const bool ownChips = isOwn(static_cast<std::int32_t>(update.playerid())) && update.attr() == chip;
    // The server books a coup before it sends it, so the own balance it brings would tell the
    // result before the cards do; outside the betting it waits for the end of the show.
    if (ownChips && round != Round::Betting)
        return;
    Room::onMsgAttrUpdate(head, update);
    // A visible button means the betting is open, and a new balance can change which chips the
    // purse covers.
    if (ownChips && btnReady->isVisible())
        updateBetValue();
}

// ---- dealing and the winner ----

void SceneBaccarat::onG2CResult(const tagNetPacketHead* head, const msg_g2c_baccarat_result& result) {
    // A skipped game is not shown: the betting opens again for the full time, and the stacks and
    // myRoundBet are left as they are.
    if (result.has_isskip() && result.isskip() != 0) {
        updateStateBetting(kBettingSeconds);
        runOtherTimers(kBettingSeconds);
        setCurTextInfo(BaccaratComponent::StatusLine::kOff);
        return;
    }
    // From here on touches are refused and onMsgAttrUpdate holds the own balance back, as both
    // depend on the round being Betting.
    round = Round::Showing;
    resetTempChip();
    playerCards.clear();
    bankerCards.clear();
    for (const msg_baccarat_cards_info& card : result.cards()) {
        // The cast below would cut a larger number down to a different card, 0x102 to 0x02, so
        // such an entry is dropped.
        if (card.card() > 0xFF)
            continue;
        if (card.pos() == E_BACCARAT_BET_POS_PLAYER)
            playerCards.push_back(static_cast<unsigned char>(card.card()));
        else if (card.pos() == E_BACCARAT_BET_POS_BANKER)
            bankerCards.push_back(static_cast<unsigned char>(card.card()));
    }
    // Stored before the deal starts, because onEffectStartGameEnd reads it when the cards are out.
    lastWinPos = static_cast<int>(result.winpos());
    effectStartGame(playerCards, bankerCards);
}

void SceneBaccarat::effectStartGame(const BaccaratComponent::Cards& player, const BaccaratComponent::Cards& banker) {
    cardTable.effectStartGame(player, banker, [this] { onEffectStartGameEnd(); });
}

void SceneBaccarat::onEffectStartGameEnd() {
    // The winner speaks for itself; a line about the third card would cover its marker.
    setCurTextInfo(BaccaratComponent::StatusLine::kOff);
    // Copied for the delayed call of resultEnd, so the payout follows the winner shown here even
    // if lastWinPos changes in the meantime.
    const int win = lastWinPos;
    const char* place = win == Logic::kPlayer   ? "pos_win_player"
                        : win == Logic::kBanker ? "pos_win_banker"
                                                : "pos_win_tie";
    winMarker->setPosition(convertToNodeSpace(worldOf(place)));
    winMarker->setVisible(true);
    auto blink = [](engine::ui::Text* label) {
        // Blinks until resetPointLabels stops it. The stop may come halfway through a fade, which
        // is why that method also restores the opacity.
        label->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::FadeOut::create(kBlinkSeconds),
            engine::FadeIn::create(kBlinkSeconds),
        })));
    };
    if (win == Logic::kPlayer) {
        blink(numberPlayer);
        numberBanker->setTextColor(kGrey);
    } else if (win == Logic::kBanker) {
        blink(numberBanker);
        numberPlayer->setTextColor(kGrey);
    }
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kWinnerSeconds),
        engine::CallFunc::create([this, win] { resultEnd(win); }),
    }));
    bool won = false;
    for (const auto& [sprite, info] : chipInfos)
        won = won || (info.betpos != Logic::kNoArea && info.betpos == win);
    playSound(!won ? kNoWinSound : win == Logic::kTie ? kTieWinSound : kWinSound);
}

// ---- payout and the road ----

void SceneBaccarat::resultEnd(int winpos) {
    setCurTextInfo(kStatusRewarding);
    float longest = 0;
    std::vector<engine::Sprite*> placed;
    for (const auto& [sprite, info] : chipInfos) {
        if (info.betpos != Logic::kNoArea)
            placed.push_back(sprite);
    }
    // Each payout reports how long it takes, and the table is cleared after the longest. On a tie,
    // a tie bet with its 8 flights can outlast the single returns of the player and banker bets.
    for (engine::Sprite* sprite : placed)
        longest = std::max(longest, payChip(chipInfos[sprite], winpos));
    // Cards and marker go once the longest payout is over; kCleanUpSeconds later the labels are
    // reset, the chips removed and the game closed. The chips have to stay until that last step,
    // because the flights still use their sprites.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(longest),
        engine::CallFunc::create([this] {
            cardTable.clearAllCard();
            setCurTextInfo(BaccaratComponent::StatusLine::kOff);
            winMarker->setVisible(false);
        }),
        engine::DelayTime::create(kCleanUpSeconds),
        engine::CallFunc::create([this] {
            resetPointLabels();
            clearAllChip();
            onEffectGameEnd();
        }),
    }));
}

// Flies a chip's payout to its owner, or the chip to the house; the seconds the flights take.
float SceneBaccarat::payChip(const SChipInfo& chip, int winpos) {
    const int flights = Logic::payoutFlights(winpos, chip.betpos);
    // On a tie the player and banker bets are returned without a sound; with any other winner each
    // chip sounds, whether won or lost.
    if (winpos == Logic::kTie) {
        if (chip.betpos == Logic::kTie)
            playSound(kTieChipSound);
    } else {
        playSound(kChipSound);
    }
    engine::Sprite* sprite = chip.sprite;
    if (flights == 0) {
        // A lost chip keeps its height and flies out past the right edge. It has no landing
        // callback and keeps its record, so clearAllChip removes it later.
        flyChip(sprite, {visibleSize().width + kOffTableMargin, sprite->getPositionY()}, nullptr);
        return kChipFlightSeconds;
    }
    const engine::Vec2 owner = seatChipPos(chip.uid);
    for (int i = 0; i < flights; ++i) {
        // The chip itself flies last; the copies before it leave the table when they arrive.
        const bool last = i == flights - 1;
        engine::Node* flying =
            last ? sprite
                 : chipSprite(chip.color, sprite->getPosition() + engine::Vec2(0, kPaidChipRise * i), kPaidChipZ);
        flyChip(flying, owner, last ? hideLanded : removeLanded, kPayStaggerSeconds * i);
    }
    // The last flight starts after flights - 1 staggers: 8 flights take 7 staggers and one flight
    // time, a single flight just the flight time.
    return (flights - 1) * kPayStaggerSeconds + kChipFlightSeconds;
}

void SceneBaccarat::resetPointLabels() {
    for (engine::ui::Text* label : {numberPlayer, numberBanker}) {
        label->stopAllActions();
        label->setTextColor(kWhite);
        label->setOpacity(255);
        label->setVisible(false);
    }
}

void SceneBaccarat::onEffectGameEnd() {
    // If the next game has begun meanwhile, the round is already Betting or Cutting, and setting
    // it back to Waiting would lock the new bets.
    if (round == Round::Showing)
        round = Round::Waiting;
    if (!seatViews.empty())
        seatViews.front()->updateChips(me->chips);
    // The result joins the road after the show, so the road does not give it away early. Clearing
    // lastWinPos afterwards keeps the same result from being added twice, as the road ignores
    // kNoArea.
    road.addResult(lastWinPos);
    lastWinPos = Logic::kNoArea;
    sendRequest(ID2_C2G_BACCARAT_RESULT_END);
}

// ---- a new shoe ----

void SceneBaccarat::startNewShoe(unsigned char card) {
    roundChips = me->chips;
    clearAllChip();
    // Unless a room state says otherwise during the cut, the first game bets for the full time.
    savedTimeLeft = kBettingSeconds;
    // 0 stands for no room state received during the cut, in which case the full time is not
    // shortened.
    savedAt = 0;
    cardTable.effectCutCard(card, [this] { onEffectCutAndDisplayEnd(); });
    updateStateWait();
    round = Round::Cutting;
    updateLeftCount(kCards);
    myRoundBet = 0;
    updateBetValue();
}

void SceneBaccarat::onEffectCutAndDisplayEnd() {
    float seconds = savedTimeLeft;
    // With 12 seconds left in a room state that came 3.5 seconds ago, 8.5 remain. A long cut could
    // bring this to zero or below, so at least one second is kept.
    if (savedAt > 0)
        seconds = std::max(1.0f, savedTimeLeft - static_cast<float>(now() - savedAt));
    updateStateBetting(seconds);
    runOtherTimers(seconds);
    setCurTextInfo(BaccaratComponent::StatusLine::kOff);
}
