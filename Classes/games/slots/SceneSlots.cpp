// Sections: creation · the interface · entering and leaving · the buttons · the states ·
// results · players, attributes and jackpot.

#include "games/slots/SceneSlots.h"

#include "games/slots/Lines.h"
#include "games/slots/Logic.h"
#include "games/slots/PlayerLightAnim.h"
#include "games/slots/Reels3R5C.h"
#include "games/slots/Sound.h"
#include "games/slots/WinAnimation.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "common/SlotsTables.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/NetHandlers.h"
#include "ui/MessageWindow.h"

#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Menu.h"
#include "engine/2d/Scale9Sprite.h"
#include "engine/2d/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/ui/Text.h"

using Sound = SlotsComponent::Sound;

namespace {

// The results and the jackpot are listened to once the room info has come.
const NetHandlers::Entry<SceneSlots> kRoomInfoHandler = {
    ID1_CG_SLOTS, ID2_G2C_SLOTS_ROOM_INFO, "SceneSlots::onMsgSlotsRoomInfo", &SceneSlots::onMsgSlotsRoomInfo};
const NetHandlers::Entry<SceneSlots> kRoundHandlers[] = {
    {ID1_CG_SLOTS, ID2_G2C_SLOTS_RESULT, "SceneSlots::onMsgSlotsResult", &SceneSlots::onMsgSlotsResult},
    {ID1_CG_ROOM, ID2_G2C_JACKPOT_CHANGE, "SceneSlots::onMsgJackpotChange", &SceneSlots::onMsgJackpotChange},
};

constexpr const char* kFrame = "GUI/Slots/bgSlots.png";
constexpr const char* kReelBackground = "GUI/Slots/reel.png";
constexpr const char* kNameBoard = "GUI/Slots/nameBoard.png";
constexpr const char* kStartPicture = "GUI/Slots/btnStartNormal.png";
constexpr const char* kFont = "Arial";
constexpr float kLabelSize = 20;
constexpr float kTitleSize = 28;
constexpr float kTitleWidth = 90;
constexpr float kButtonY = 104;
constexpr float kValueY = 84;
constexpr float kBottomY = 16;

// The machine's layers on the table layer, back to front.
constexpr int kReelBackgroundZ = 1;
constexpr int kReelsZ = 2;
// In front of the reels, so that the background hides the symbols running above and below the
// opening.
constexpr int kWindowZ = 3;
constexpr int kFrameZ = 4;
constexpr int kTopZ = 5;
constexpr int kFlashZ = 6;

// Indexed directly by win type, 1 to 3. Entry 0 is null and must not be played, so the caller
// checks the range first.
const char* const kWinSounds[] = {nullptr, Sound::Sound_Name_Win1, Sound::Sound_Name_Win2, Sound::Sound_Name_Win3};

std::string text(const char* key) { return Strings::instance().val(key); }

std::string labelledAmount(const char* key, std::int64_t amount) {
    return text(key) + " $" + Utility::forShort(amount);
}

} // namespace

// ---- creation ----

engine::RefPtr<SceneSlots> SceneSlots::create() {
    engine::RefPtr<SceneSlots> scene(new SceneSlots());
    if (!scene->init())
        return nullptr;
    return scene;
}

bool SceneSlots::init() {
    if (!Room::init())
        return false;
    // The room level decides which bets can be chosen; a level without a table entry makes
    // creation fail. The first bet is read just below, so an entry needs at least one.
    const std::optional<BetOptions> options = common::SlotsTables::betsPerLine(me->roomLevel);
    if (!options)
        return false;
    bets = *options;
    betIndex = 0;
    betPerLine = bets[0];
    // The balance on display, kept apart from me->chips: a stake comes off it as soon as the spin
    // starts, and updateMyChips() brings the two together again when the round ends.
    localChips = me->chips;
    lineCount = spinLineCount = 1;
    state = Play;
    visible = engine::Director::getInstance().getVisibleSize();
    // Comes last because the layout reads the visible size, and the first labels show the chips,
    // the bet and the line count set above.
    initInterface();
    return true;
}

// Six seats anchored in the middle, the local player's first.
void SceneSlots::initSeats(std::vector<SeatPlace>& seats) {
    // Asks the director rather than reading the member, which init() fills only after Room::init()
    // has returned.
    const float w = engine::Director::getInstance().getVisibleSize().width;
    const engine::Vec2 middle(0.5f, 0.5f);
    for (const engine::Vec2& place :
         {engine::Vec2(w / 2, 100), engine::Vec2(w / 2 + 188, 630), engine::Vec2(w / 2 + 170, 790),
          engine::Vec2(w / 2, 860), engine::Vec2(w / 2 - 170, 790), engine::Vec2(w / 2 - 188, 630)})
        seats.emplace_back(place, middle);
}

// ---- the interface ----

void SceneSlots::initInterface() {
    buildWindowOntoReels();
    buildMachine();
    buildLabels();
    buildButtons();
    buildSeatLights();
    // Needs buildMachine() to have run, since it is placed on the reels. The scene works without
    // it: each later use tests the pointer first.
    auto celebration = SlotsComponent::WinAnimation::create();
    if (celebration) {
        celebration->setPosition(reels->getPosition());
        effectLayer->addChild(celebration);
        winAnimation = celebration.get();
    }
    showChips();
    showBetValues();
}

// The room background covers the table but for a window just below the middle, through
// which the reels behind it show. The machine sits on the table layer, so that the seats and
// the buttons stay above it.
void SceneSlots::buildWindowOntoReels() {
    auto stencil = engine::DrawNode::create();
    const engine::Color4F white{1, 1, 1, 1};
    stencil->drawPolygon({{-260, -310}, {260, -310}, {260, 0}, {-260, 0}}, white, 0, white);
    auto window = engine::ClippingNode::create(stencil);
    // Inverted clipping draws the background everywhere except inside the stencil, so the 520 by
    // 310 rectangle becomes the opening. Without it only that rectangle would be covered.
    window->setInverted(true);
    window->setPosition(visible.width / 2, visible.height / 2);
    window->addChild(engine::Sprite::create(kTableBackground));
    tableLayer->addChild(window, kWindowZ);
}

void SceneSlots::buildMachine() {
    auto frame = engine::Sprite::create(kFrame);
    frame->setPosition(visible.width / 2, visible.height / 2);
    tableLayer->addChild(frame, kFrameZ);
    addLocalLanguageLabel(frame.get(), {360, 645}, jackpotTitle, "slots_jackpot", 18);

    auto reelBackground = engine::Scale9Sprite::create(kReelBackground);
    reelBackground->setContentSize({540, 310});
    reelBackground->setPosition(visible.width / 2, 325);
    tableLayer->addChild(reelBackground, kReelBackgroundZ);

    auto reelSet = SlotsComponent::Reels3R5C::create();
    reelSet->setPosition(visible.width / 2, visible.height / 3);
    // This is what ends a normal round: the last reel to land leads here, and
    // finishDisplayResult() takes the scene from Settle back to Play.
    reelSet->finishCallback = [this](engine::Node* node) { finishDisplayResult(node); };
    tableLayer->addChild(reelSet, kReelsZ);
    reels = reelSet.get();

    auto lineSet = SlotsComponent::Lines::create();
    lineSet->setPosition(reels->getPosition());
    tableLayer->addChild(lineSet, kTopZ);
    lines = lineSet.get();

    auto board = engine::Sprite::create(kNameBoard);
    board->setPosition(visible.width / 2, 520);
    tableLayer->addChild(board, kTopZ);

    jackpotLabel = addLabel(tableLayer, "JackpotValue", {visible.width / 2, 622}, 15, kTopZ);
}

engine::Label* SceneSlots::addLabel(engine::Node* parent, const char* name, const engine::Vec2& position,
                                    float fontSize, int z) {
    auto label = engine::Label::createWithSystemFont("", kFont, fontSize);
    label->setName(name);
    label->setPosition(position);
    parent->addChild(label, z);
    // The pointer does not own the label; the parent keeps it alive as its child, so it is good
    // only as long as the label stays there.
    return label.get();
}

void SceneSlots::addLocalLanguageLabel(engine::Node* parent, const engine::Vec2& position, TextWrapper& wrapper,
                                       const char* key, float fontSize, float fitWidth) {
    auto title = engine::ui::Text::create("", kFont, fontSize);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
    title->setTextVerticalAlignment(engine::TextVAlignment::CENTER);
    title->setPosition(position);
    parent->addChild(title);
    wrapper.wrap(title.get());
    wrapper.setLocalString(key);
    // Measured after the string is set, since the width depends on the language. A title 120 wide
    // with a fitWidth of 90 is scaled to 0.75; a shorter one keeps its size, and a fitWidth of 0
    // turns the fitting off.
    const float width = title->getContentSize().width;
    if (fitWidth > 0 && width > fitWidth)
        title->setScale(fitWidth / width);
}

void SceneSlots::buildLabels() {
    const float middle = visible.width / 2;
    chipsLabel = addLabel(effectLayer, "ChipsValue", {middle, kBottomY}, kLabelSize);
    todayLabel = addLabel(effectLayer, "TodayValue", {middle + 120, kBottomY}, kLabelSize);
    // Anchored at its left edge, so a longer amount grows to the right and the start of the text
    // stays put.
    todayLabel->setAnchorPoint({0, 0.5f});
    todayLabel->setString(text("slots_today"));
    totalBetLabel = addLabel(effectLayer, "TotalBetValue", {middle - 260, kBottomY}, kLabelSize);
    totalBetLabel->setAnchorPoint({0, 0.5f});
    // The values show on their buttons.
    betValueLabel = addLabel(effectLayer, "BetPerLineValue", {middle - 220, kValueY}, kLabelSize, 1);
    lineValueLabel = addLabel(effectLayer, "LinesValue", {middle - 124, kValueY}, kLabelSize, 1);
}

engine::MenuItemImage* SceneSlots::addButton(const ButtonSpec& spec) {
    // Copied out of the spec for the lambda to hold: the specs are a local array in buildButtons()
    // and are gone by the time a button is pressed.
    auto press = spec.onPress;
    auto item =
        engine::MenuItemImage::create(spec.normal, spec.selected, [this, press](engine::Ref*) { (this->*press)(); });
    item->setName(spec.name);
    item->setPosition(spec.x, kButtonY);
    // A title too long for the button is drawn smaller.
    addLocalLanguageLabel(item.get(), spec.titlePosition, *spec.title, spec.titleKey, kTitleSize, kTitleWidth);
    auto menu = engine::Menu::create({item});
    // With the menu at the origin, the item's position counts in the effect layer's own
    // coordinates, the same ones the value labels use.
    menu->setPosition(0, 0);
    effectLayer->addChild(menu);
    return item.get();
}

void SceneSlots::buildButtons() {
    const float middle = visible.width / 2;
    const ButtonSpec buttons[] = {
        {"GUI/Slots/btnBetNormal.png",
         "GUI/Slots/btnBetSelected.png",
         "slots_bet_per_line",
         &betTitle,
         {48, 50},
         middle - 220,
         "btnBetPerLine",
         &SceneSlots::onBtnBetPerLine},
        {"GUI/Slots/btnLinesNormal.png",
         "GUI/Slots/btnLinesSelected.png",
         "slots_lines",
         &linesTitle,
         {48, 50},
         middle - 124,
         "btnLines",
         &SceneSlots::onBtnLines},
        {"GUI/Slots/btnBetMaxNormal.png",
         "GUI/Slots/btnBetMaxSelected.png",
         "slots_bet_max",
         &betMaxTitle,
         {48, 39},
         middle + 124,
         "btnBetMax",
         &SceneSlots::onBtnBetMax},
        {kStartPicture,
         "GUI/Slots/btnStartSelected.png",
         "slots_start",
         &startTitle,
         {48, 39},
         middle + 220,
         "btnStart",
         &SceneSlots::onBtnStart},
    };
    // Each pass overwrites startItem, so the start button has to stay last in the array; the lines
    // after the loop give it the disabled picture and the tag.
    for (const ButtonSpec& button : buttons)
        startItem = addButton(button);
    // The normal picture made fainter, shown while onExitStatePlay() has the button switched off.
    auto disabled = engine::Sprite::create(kStartPicture);
    disabled->setOpacity(kDisabledOpacity);
    startItem->setDisabledImage(disabled);
    startItem->setTag(kStartTag);
}

void SceneSlots::buildSeatLights() {
    // Both pictures are loaded up front, so that swapping a light's texture when a player joins or
    // leaves finds them in the cache.
    engine::TextureCache::getInstance().addImage(kLightOn);
    engine::TextureCache::getInstance().addImage(kLightOff);
    const float middle = visible.width / 2;
    const engine::Vec2 places[kLights] = {
        {middle + 80, 618}, {middle + 56, 696}, {middle, 730}, {middle - 56, 696}, {middle - 80, 618}};
    for (int i = 0; i < kLights; ++i) {
        // Counts on from the seat after the local player's and wraps round. With six seats and the
        // local player in seat 4, the lights stand for seats 5, 0, 1, 2 and 3, so the player's own
        // seat has none.
        const std::int32_t seat = (me->seatId + 1 + i) % kSeats;
        auto light = engine::Sprite::create(kLightOff);
        light->setName(kLightName + std::to_string(seat));
        light->setPosition(places[i]);
        tableLayer->addChild(light, kTopZ);
        seatLights[seat] = light.get();
    }
}

engine::Sprite* SceneSlots::getSeatLight(std::int32_t seat) const {
    // Looked up with find, since indexing the map would add an empty entry for a seat without a
    // light. Callers must expect null.
    const auto found = seatLights.find(seat);
    return found == seatLights.end() ? nullptr : found->second;
}

// Appended, not "$" + text: GCC 12 warns wrongly (-Wrestrict) on a literal plus a temporary.
void SceneSlots::showChips() { chipsLabel->setString(std::string("$").append(Utility::forShort(localChips))); }

void SceneSlots::showBetValues() {
    betValueLabel->setString(Utility::forShort(betPerLine));
    lineValueLabel->setString(std::to_string(lineCount));
    totalBetLabel->setString(labelledAmount("slots_total_bet", lineCount * betPerLine));
}

void SceneSlots::showToday() { todayLabel->setString(labelledAmount("slots_today", todayWin)); }

void SceneSlots::showJackpot(std::uint64_t jackpot) {
    jackpotLabel->setString(Utility::commaDivide(static_cast<std::int64_t>(jackpot)));
}

// ---- entering and leaving ----

void SceneSlots::onEnter() {
    Room::onEnter();
    netHandlers.add(this, kRoomInfoHandler);
    Sound::getInstance().preloadAll();
}

// Room::onExit removes the handlers with the room's own.
void SceneSlots::onExit() {
    // Playing sounds are stopped before their data is unloaded.
    Sound::getInstance().stopAll();
    Sound::getInstance().unloadAll();
    Room::onExit();
}

// ---- the buttons: the selectors act in every state, the start button only in Play ----

void SceneSlots::onBtnBetPerLine() {
    // Steps through the bets and wraps: with three of them the index goes 0, 1, 2, 0.
    betIndex = (betIndex + 1) % static_cast<int>(bets.size());
    betPerLine = bets[betIndex];
    showBetValues();
}

void SceneSlots::onBtnLines() {
    // Keeps the count within 1 to kLines: the remainder at kLines is 0, so the next press gives 1
    // again.
    lineCount = lineCount % SlotsComponent::kLines + 1;
    showBetValues();
    lines->resetLines();
    lines->showLines(lineCount);
}

void SceneSlots::onBtnBetMax() {
    // Only selects the highest bet and all lines; the spin itself still waits for the start
    // button.
    betIndex = static_cast<int>(bets.size()) - 1;
    betPerLine = bets[betIndex];
    lineCount = SlotsComponent::kLines;
    showBetValues();
    lines->resetLines();
    lines->showLines(lineCount);
}

void SceneSlots::onBtnStart() {
    if (state != Play)
        return;
    Sound::getInstance().playSound(Sound::Sound_Name_OnStartBtn);
    // For example, 5 lines at 200 each stake 1000. A balance equal to the stake is enough; a
    // smaller one leaves the scene in Play with nothing changed but the sound and the message.
    const std::int64_t stake = lineCount * betPerLine;
    if (localChips < stake) {
        MessageWindow::showKey("common_chips_not_enough");
        return;
    }
    // The line button stays live during the spin, so the count that was paid for is kept here for
    // showWinAnim(), which must not follow later presses.
    spinLineCount = lineCount;
    resultSymbols.clear();
    // Taken off the display at once, while me->chips is left alone. When the spin ends or is
    // refused, updateMyChips() replaces this figure.
    localChips = std::max<std::int64_t>(localChips - stake, 0);
    showChips();
    msg_c2g_slots_bet bet;
    bet.set_line(static_cast<std::uint32_t>(lineCount));
    bet.set_bet(static_cast<std::uint64_t>(betPerLine));
    Net::instance().send(ID1_CG_SLOTS, ID2_C2G_SLOTS_BET, 0, &bet);
    // The player's own reply is acted on only in WaitingResult, so the state has to change within
    // this same press.
    onExitStatePlay();
    onEnterStateWaitingResult();
}

// ---- the states ----

void SceneSlots::onEnterStatePlay() {
    startItem->setEnabled(true);
    state = Play;
}

void SceneSlots::onExitStatePlay() {
    startItem->setEnabled(false);
    // Clears the lines and the celebration of the last win. The pulsing symbols are not handled
    // here: activateReels() stops them when it puts the reels at rest before the spin.
    stopWinAnim();
    stopHelpAnim();
}

void SceneSlots::onEnterStateWaitingResult() {
    state = WaitingResult;
    // The reels ignore this while landing. That does not clash with Play, which is entered again
    // either from their finish callback, run after they have marked themselves idle, or from
    // abandonSpin(), which resets them.
    reels->activateReels();
}

// Nothing of the wait needs undoing: the reels go on until the result lands them.
void SceneSlots::onExitStateWaitingResult() {}

void SceneSlots::onEnterStateSettle() { state = Settle; }

// Shows the outcome that onOwnResult() stored, now that the reels have stopped, and only then
// brings chips and today's total up to date.
void SceneSlots::onExitStateSettle() {
    if (lastWin > 0) {
        showWinAnim();
        // Also keeps the index inside the sound table. A win of another type is still shown, but
        // without a sound.
        if (lastWinType >= 1 && lastWinType <= 3)
            Sound::getInstance().playSound(kWinSounds[lastWinType]);
    } else {
        Sound::getInstance().playSound(Sound::Sound_Name_Lose);
    }
    updateMyChips();
}

void SceneSlots::finishDisplayResult(engine::Node*) {
    // The reel set knows only its own state, so a callback outside Settle has no result to show
    // and is dropped.
    if (state != Settle)
        return;
    onExitStateSettle();
    onEnterStatePlay();
}

void SceneSlots::showWinAnim() {
    SlotsComponent::Logic::Wins wins;
    std::set<int> cells;
    // The winning lines and cells are worked out here from the symbols, over the lines staked on
    // this spin. The amount is not recalculated: the celebration below gets the type and sum that
    // came with the result.
    SlotsComponent::Logic::getWinInfo(resultSymbols, spinLineCount, wins, cells);
    lines->showWinAnim(wins);
    reels->showWinAnim(cells);
    if (winAnimation) {
        winAnimation->setWinInfo(lastWinType, lastWin);
        winAnimation->showAnimation();
    }
}

void SceneSlots::stopWinAnim() {
    lines->resetLines();
    if (winAnimation)
        winAnimation->stopAnimation();
}

void SceneSlots::stopHelpAnim() { lines->resetLines(); }

void SceneSlots::updateMyChips() {
    // Replaces the provisional figure, from which the stake was already taken, with the balance
    // held in the user info.
    localChips = me->chips;
    showChips();
    // Passes on a level-up held back during the spin. The flag is cleared afterwards even without
    // a view, so that it is not announced in a later round.
    if (PlayerView* self = getPlayerViewByUID(me->uid))
        self->updateExp(me->level, me->exp, levelUpPending);
    levelUpPending = false;
    showToday();
}

// ---- results ----

void SceneSlots::onMsgSlotsResult(const tagNetPacketHead* head, const msg_g2c_slots_result& result) {
    const bool own = static_cast<std::int32_t>(result.playerid()) == me->uid;
    // Checked before anything in the message is read as a result. A refusal for another player, or
    // one that comes when no spin is waiting, changes nothing.
    if (head->code == common::code::kSlotsSpinRefused) {
        if (own && state == WaitingResult)
            abandonSpin();
        return;
    }
    if (own)
        onOwnResult(result);
    else
        onOtherResult(result);
}

// The reels come to rest on what they showed before the spin, so that a refused spin or one
// the room cannot show never leaves the machine turning with its start button off.
void SceneSlots::abandonSpin() {
    // The stored symbols change only when a result is accepted or the reels are set directly, so
    // during the wait they are still those of the last rest.
    reels->setReelsWithSymbols(reels->getSymbols());
    onExitStateWaitingResult();
    onEnterStatePlay();
    // Gives the stake back on the display: 1000 chips that went down to 800 show as 1000 again if
    // me->chips still says so.
    updateMyChips();
}

// Reads one character per cell, row after row as the reels expect: '1' to '9' stand for themselves
// and 'a' in either case for the wild, so "1a3" would begin with 1, kWild, 3. A wrong length or
// any other character, '0' included, rejects the whole string, so no partly read result reaches
// the reels.
std::optional<SlotsComponent::Symbols> SceneSlots::readSymbols(const std::string& digits) {
    if (digits.size() != SlotsComponent::kCells)
        return std::nullopt;
    SlotsComponent::Symbols symbols;
    for (char digit : digits) {
        if (digit >= '1' && digit <= '9')
            symbols.push_back(digit - '0');
        else if (digit == 'a' || digit == 'A')
            symbols.push_back(SlotsComponent::kWild);
        else
            return std::nullopt;
    }
    return symbols;
}

void SceneSlots::onOwnResult(const msg_g2c_slots_result& result) {
    // One result per spin: the first moves the state on to Settle, and a repeat or a late one is
    // ignored.
    if (state != WaitingResult)
        return;
    const std::optional<SlotsComponent::Symbols> symbols = readSymbols(result.results());
    if (!symbols) {
        abandonSpin();
        return;
    }
    onExitStateWaitingResult();
    onEnterStateSettle();
    lastWin = static_cast<std::int64_t>(result.winbets());
    lastWinType = result.wintype();
    // Added now but not shown until updateMyChips() runs after the landing, so the total does not
    // give the win away while the reels turn.
    todayWin += lastWin;
    resultSymbols = *symbols;
    // Must come last. Handing over the first column already checks whether the reels are at rest,
    // which can run finishDisplayResult() inside this call; by then it needs the Settle state, the
    // win and the symbols.
    reels->finishWithSymbols(resultSymbols);
}

void SceneSlots::onOtherResult(const msg_g2c_slots_result& result) {
    const auto uid = static_cast<std::int32_t>(result.playerid());
    // The uid must belong to someone in the room before its seat is looked up. Another player's
    // spin shows only as a flash at that seat, and a normal win type shows nothing.
    if (!hasPlayer(uid) || result.wintype() == E_SLOTS_WINTYPE_NORMAL)
        return;
    flashLight(getSeatByUID(uid), result.wintype());
}

void SceneSlots::flashLight(std::int32_t seat, int winType) {
    engine::Sprite* light = getSeatLight(seat);
    auto flash = SlotsComponent::PlayerLightAnim::createWithLightNum(winType);
    // There is no light for the local player's seat, and the animation may not be created for the
    // given win type; either way nothing is shown.
    if (!light || !flash)
        return;
    flash->setName(kFlashName);
    flash->setPosition(light->getPosition() + engine::Vec2(2, 15));
    // The flash takes itself out of the scene when done, so nobody has to keep a pointer to it and
    // several can run at once.
    flash->setFinishCallback([](engine::Node* node) { node->removeFromParent(); });
    addChild(flash, kFlashZ);
    flash->run();
}

// ---- players, attributes and jackpot ----

void SceneSlots::onMsgSlotsRoomInfo(const tagNetPacketHead* head, const msg_g2c_slots_room_info& info) {
    showJackpot(info.curjackpot());
    // Replaces the running total rather than adding to it; later wins of the local player are
    // added on top by onOwnResult().
    todayWin = static_cast<std::int64_t>(info.todaywinbet());
    showToday();
    netHandlers.add(this, kRoundHandlers);
}

void SceneSlots::onMsgJackpotChange(const tagNetPacketHead* head, const msg_g2c_jackpot_change& change) {
    showJackpot(change.jackpot());
}

void SceneSlots::onMsgPlayerJoin(const tagNetPacketHead* head, const msg_g2c_room_player_join& join) {
    Room::onMsgPlayerJoin(head, join);
    // The local player has no seat light to switch on.
    if (join.seat() == me->seatId)
        return;
    if (engine::Sprite* light = getSeatLight(join.seat()))
        light->setTexture(kLightOn);
}

void SceneSlots::onMsgPlayerLeave(const tagNetPacketHead* head, const msg_g2c_player_leave_room& leave) {
    // Done before the base class handles the departure, because the seat is found through the
    // player, who must still be known to the room.
    if (hasPlayer(static_cast<std::int32_t>(leave.uid()))) {
        if (engine::Sprite* light = getSeatLight(getSeatByUID(static_cast<std::int32_t>(leave.uid()))))
            light->setTexture(kLightOff);
    }
    Room::onMsgPlayerLeave(head, leave);
}

void SceneSlots::onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update) {
    const bool own = static_cast<std::int32_t>(update.playerid()) == me->uid;
    // While a spin is under way, the player's own updates go no further, so neither the base class
    // nor the chips label can reveal the outcome early. Only the fact that a level change came is
    // remembered, and a later update of another kind does not erase it; updateMyChips() passes it
    // on.
    if (own && state != Play) {
        levelUpPending = levelUpPending || update.attr() == level;
        return;
    }
    Room::onMsgAttrUpdate(head, update);
    // Reached only in Play for the local player, when no stake is outstanding, so the new value
    // can replace the displayed balance directly.
    if (own && update.attr() == chip) {
        localChips = static_cast<std::int64_t>(update.value());
        showChips();
    }
}
