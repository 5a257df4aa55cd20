// Sections: creation · entering and leaving the scene · the player table · seats · buttons ·
// messages · flights.

#include "room/Room.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/SceneSwitch.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "room/GameRuleWindow.h"
#include "room/Placement.h"
#include "room/RoomChatWindow.h"
#include "ui/MessageWindow.h"
#include "ui/TouchEnded.h"
#include "windows/GiftShopWindow.h"
#include "windows/UserInfoWindow.h"

#include "engine/2d/Sprite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"

using engine::ui::Widget;

namespace {

// Calling through the member pointer keeps the binding virtual: a game scene's override runs.
const NetHandlers::Entry<Room> kRoomHandlers[] = {
    {ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_JOIN, "Room::onMsgPlayerJoin", &Room::onMsgPlayerJoin},
    {ID1_CG_ROOM, ID2_G2C_ROOM_PLAYER_LEAVE, "Room::onMsgPlayerLeave", &Room::onMsgPlayerLeave},
    {ID1_CG_ACCOUNT, ID2_G2C_LIKE, "Room::onMsgPlayerLike", &Room::onMsgPlayerLike},
    {ID1_CG, ID2_G2C_GIVE_GIFT_RES, "Room::onMsgPlayerGift", &Room::onMsgPlayerGift},
    {ID1_CG_ACCOUNT, ID2_G2C_ATTR_UPDATE, "Room::onMsgAttrUpdate", &Room::onMsgAttrUpdate},
    {ID1_CG_ROOM, ID2_G2C_LEAVE_ROOM_RES, "Room::onMsgLeaveRoom", &Room::onMsgLeaveRoom},
};

// Server ids are unsigned in some messages; the table keys them by the same 32 bits.
std::int32_t uidOf(std::uint32_t playerId) { return static_cast<std::int32_t>(playerId); }

// Never negative, whatever the sign of the value.
std::int32_t wrap(std::int32_t value, std::int32_t count) { return ((value % count) + count) % count; }

void playSound(const char* file) { engine::AudioEngine::getInstance().playEffect(file); }

} // namespace

// ---- creation ----

bool Room::init() {
    // Children of equal order draw in the order they are added, so effects lie over seats and
    // seats over the table.
    auto table = engine::Layer::create();
    auto seats = engine::Layer::create();
    auto effects = engine::Layer::create();
    tableLayer = table.get();
    seatLayer = seats.get();
    effectLayer = effects.get();
    addChild(table);
    addChild(seats);
    addChild(effects);

    auto layout = engine::ui::LayoutReader::load(kLayout);
    if (!layout)
        return false;
    // The layer now holds the layout, so the widgets wrapped below outlive the local reference.
    seatLayer->addChild(layout);
    Widget* root = layout.get();
    btnLobby.wrap(root, "BtnLobby", "",
                  [this](Widget* sender, Widget::TouchEventType type) { onBtnLobby(sender, type); });
    btnHelp.wrap(root, "BtnHelp", "", [this](Widget* sender, Widget::TouchEventType type) { onBtnHelp(sender, type); });
    btnChat.wrap(root, "BtnChat", "", [this](Widget* sender, Widget::TouchEventType type) { onBtnChat(sender, type); });

    // The local player enters the table before any join message, so lookups by the own uid work
    // from the start. A later join overwrites this same record.
    PlayerInfo self;
    self.uid = me->uid;
    self.sex = me->sex;
    self.face = me->face;
    self.nickname = me->nickname;
    self.chips = me->chips;
    self.seat = me->seatId;
    self.lv = me->level;
    self.exp = static_cast<std::int32_t>(me->exp);
    _player_infos[self.uid] = self;
    return true;
}

// Scales by height alone: a picture 320 high on a view 640 high gets scale 2, and its width
// follows in proportion.
void Room::addTableBackground(const char* picture) {
    auto background = engine::Sprite::create(picture);
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    const float height = background->getContentSize().height;
    background->setAnchorPoint({0.5f, 0.5f});
    background->setPosition(visible.width / 2, visible.height / 2);
    // A picture without height keeps its own scale, which avoids a division by zero.
    if (height > 0)
        background->setScale(visible.height / height);
    tableLayer->addChild(background, 1);
}

void Room::appendSeatsAtMarkers(std::vector<SeatPlace>& seats, engine::Node* panel,
                                const std::vector<std::string>& markers, const engine::Vec2& anchor) const {
    // The order of the names becomes the order of the seats, and createSeatViews gives the first
    // to the local player. A name not found in the panel is skipped, so later seats move up by
    // one.
    for (const std::string& name : markers) {
        if (Widget* marker = engine::ui::Helper::seekWidgetByName(panel, name))
            seats.emplace_back(Placement::inLayer(marker, seatLayer), anchor);
    }
}

// ---- entering and leaving the scene ----

void Room::onEnter() {
    engine::Scene::onEnter();
    // Registered at each entry because onExit clears them.
    netHandlers.add(this, kRoomHandlers);
    // The views are built once; entering the scene again keeps the existing ones.
    if (seatViews.empty())
        createSeatViews();
    RoomChatWindow::preload(this);
    GiftShopWindow::preload(this);
    UserInfoWindow::preload(this);
}

// Every room tells the server once it shows, so that the server seats the player and sends
// the room's state.
void Room::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    Net::instance().send(ID1_CG_ROOM, ID2_C2G_ROOM_ENTERED, 0);
}

// The game scene's handlers leave with the room's: one lifetime for every room.
void Room::onExit() {
    engine::Scene::onExit();
    netHandlers.clear();
}

// ---- the player table ----

std::size_t Room::playerCount() { return _player_infos.size(); }

bool Room::hasPlayer(std::int32_t uid) { return _player_infos.contains(uid); }

// Gives -1 for an unknown uid, which getPlayerViewBySeat rejects, so getPlayerViewByUID then
// returns null.
std::int32_t Room::getSeatByUID(std::int32_t uid) {
    const auto found = _player_infos.find(uid);
    return found == _player_infos.end() ? -1 : found->second.seat;
}

// Searches the whole table, since it is keyed by uid. The -1 for a free seat is what
// onMsgPlayerGift tests.
std::int32_t Room::getUIDBySeat(std::int32_t seat) {
    for (const auto& [uid, info] : _player_infos)
        if (info.seat == seat)
            return uid;
    return -1;
}

// Copies the record out, so changes to info do not reach the table. When the uid is unknown, info
// stays untouched.
bool Room::getPlayerInfoByUID(std::int32_t uid, PlayerInfo& info) {
    const auto found = _player_infos.find(uid);
    if (found == _player_infos.end())
        return false;
    info = found->second;
    return true;
}

bool Room::getPlayerInfoBySeat(std::int32_t seat, PlayerInfo& info) {
    for (const auto& entry : _player_infos) {
        if (entry.second.seat != seat)
            continue;
        info = entry.second;
        return true;
    }
    return false;
}

// ---- seats ----

void Room::createSeatViews() {
    std::vector<SeatPlace> places;
    // The game scene supplies positions and anchors; how many views are created from them sets the
    // seat count for logic_to_view and view_to_logic.
    initSeats(places);
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto view = PlayerView::create();
        if (!view)
            continue;
        view->setPosition(places[i].first);
        view->setAnchorPoint(places[i].second);
        seatLayer->addChild(view);
        // View 0 is the local player's, matching logic_to_view, which maps me->seatId to 0. The
        // others stay empty until join messages fill them.
        if (i == 0)
            view->showSelf(false);
        else
            view->showEmpty();
        // Plain pointers, with the seat layer holding the views as children.
        seatViews.push_back(view.get());
    }
}

// Turns the table so that the local player sits at view 0. With 5 seats and own seat 3, seat 3
// goes to 0, seat 4 to 1 and seat 0 to 2, since -3 wraps to 2. Without views the seat is returned
// as it is, because wrap would divide by zero.
std::int32_t Room::logic_to_view(std::int32_t seat) const {
    const auto count = static_cast<std::int32_t>(seatViews.size());
    if (count == 0)
        return seat;
    return wrap(seat - me->seatId, count);
}

// The inverse of logic_to_view: with 5 seats and own seat 3, view 2 gives 5, which wraps to seat
// 0.
std::int32_t Room::view_to_logic(std::int32_t index) const {
    const auto count = static_cast<std::int32_t>(seatViews.size());
    if (count == 0)
        return index;
    return wrap(index + me->seatId, count);
}

// Takes the server's seat id, not a view index. Null covers ids out of range and the times when no
// views exist, so callers must check.
PlayerView* Room::getPlayerViewBySeat(std::int32_t seat) const {
    if (seat < 0 || seat >= static_cast<std::int32_t>(seatViews.size()))
        return nullptr;
    return seatViews[logic_to_view(seat)];
}

PlayerView* Room::getPlayerViewByUID(std::int32_t uid) const { return getPlayerViewBySeat(getSeatByUID(uid)); }

// ---- buttons ----

void Room::onBtnLobby(Widget* sender, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // The room is left only when the server answers.
    MessageWindow::showKey("room_leave_confirm", [](bool ok) {
        // Declining sends nothing, and the player stays in the room.
        if (ok)
            Net::instance().send(ID1_CG_ROOM, ID2_C2G_LEAVE_ROOM_REQ, 0);
    });
}

void Room::onBtnHelp(Widget* sender, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    GameRuleWindow::show(gameType());
}

void Room::onBtnChat(Widget* sender, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    RoomChatWindow::show();
}

// ---- messages ----

void Room::onMsgPlayerJoin(const tagNetPacketHead* head, const msg_g2c_room_player_join& join) {
    // Adds the player or, when the uid is already known, overwrites the same record, so a repeated
    // join leaves no duplicate.
    PlayerInfo& info = _player_infos[join.uid()];
    info.uid = join.uid();
    info.sex = join.sex();
    info.face = join.face();
    info.nickname = join.nickname();
    info.chips = join.chips();
    info.seat = join.seat();
    info.lv = join.lv();
    info.exp = join.exp();
    // The record is stored before this lookup, so the table knows the player even when no view
    // matches the seat.
    PlayerView* view = getPlayerViewBySeat(join.seat());
    if (!view)
        return;
    // A join of the local player refills the own seat; it never turns it into another's.
    if (join.uid() != me->uid)
        view->showOthers();
    // Has to follow showOthers, because setData fills the panel that is visible.
    view->setData(join);
}

void Room::onMsgPlayerLeave(const tagNetPacketHead* head, const msg_g2c_player_leave_room& leave) {
    // The view must be found before the erase, since the way from uid to seat leads through the
    // table.
    if (PlayerView* view = getPlayerViewByUID(leave.uid()))
        view->showEmpty();
    _player_infos.erase(leave.uid());
}

void Room::onMsgPlayerLike(const tagNetPacketHead* head, const msg_g2c_like_res& like) {
    PlayerView* to = getPlayerViewByUID(uidOf(like.topid()));
    if (!to)
        return;
    PlayerView* from = getPlayerViewByUID(uidOf(like.frompid()));
    playSound(kLikeSound);
    // When the sender has no seat view here, the like starts and ends at the receiver.
    startAnimationLike(from ? from : to, to);
}

void Room::onMsgPlayerGift(const tagNetPacketHead* head, const msg_g2c_give_gift_res& gift) {
    // Other result codes start no flight.
    if (head->code != common::code::kGiftHandedOver)
        return;
    PlayerView* from = getPlayerViewByUID(uidOf(gift.frompid()));
    std::vector<PlayerView*> targets;
    // With a receiver the gift goes to that one seat, and a giver without a view is replaced by
    // the receiver. Without a receiver it goes to every occupied seat, the giver's included, but
    // only if the giver has a view.
    if (gift.has_topid()) {
        if (PlayerView* to = getPlayerViewByUID(uidOf(gift.topid())))
            targets.push_back(to);
        if (!from && !targets.empty())
            from = targets.front();
    } else if (from) {
        // Walks the views and maps each index back to a server seat, because the table stores
        // server seats; -1 marks a free one.
        for (std::size_t i = 0; i < seatViews.size(); ++i)
            if (getUIDBySeat(view_to_logic(static_cast<std::int32_t>(i))) != -1)
                targets.push_back(seatViews[i]);
    }
    // Past this point from is set: both ways of filling targets ensure it.
    if (targets.empty())
        return;
    playSound(kGiftSound);
    for (PlayerView* to : targets)
        startAnimationGift(from, to, gift.giftid());
}

void Room::onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update) {
    const std::int32_t uid = uidOf(update.playerid());
    PlayerView* view = getPlayerViewByUID(uid);
    const auto found = _player_infos.find(uid);
    // Both are needed, so that the table and the seat change together or not at all.
    if (!view || found == _player_infos.end())
        return;
    PlayerInfo& info = found->second;
    const std::int64_t value = update.value();
    switch (update.attr()) {
    case exps:
        info.exp = static_cast<std::int32_t>(value);
        // The table keeps 32 bits while the bar gets the full value. No effect is asked for when
        // only experience changes.
        view->updateExp(info.lv, value, false);
        return;
    case level:
        info.lv = static_cast<std::int32_t>(value);
        // Redraws the bar with the experience stored so far; a separate exps message brings the
        // new amount. The effect plays only on the seat in its self state.
        view->updateExp(info.lv, info.exp, true);
        return;
    case chip:
        info.chips = value;
        view->updateChips(value);
        return;
    default: return;
    }
}

void Room::onMsgLeaveRoom(const tagNetPacketHead* head) {
    me->leaveRoom();
    // Table and views are emptied before the switch, so a message handled in between finds no seat
    // and changes no view.
    _player_infos.clear();
    // The views stay in the seat layer and go with the scene.
    seatViews.clear();
    SceneSwitch::switchScene(e_scene_lobby);
}

// ---- flights ----

void Room::startAnimationLike(PlayerView* from, PlayerView* to) {
    if (!from || !to)
        return;
    // Flight::launch is given world positions, which the seats' marker queries return. The
    // callback takes the sprite away at the end of the flight.
    engine::Node* sprite = Flight::launch(kLikePicture, seatLayer, from->getSelfFacePos(), to->getSelfFacePos(),
                                          kLikeFlight, [this](engine::Node* like) { onAnimationLikeEnd(like); });
    sprite->setScale(kLikeScale);
}

void Room::startAnimationGift(PlayerView* from, PlayerView* to, unsigned giftId) {
    if (!from || !to)
        return;
    // The same picture flies for every gift; the id travels in the callback, and the seat shows
    // the actual gift only on landing.
    Flight::launch(kGiftPicture, seatLayer, from->getSelfFacePos(), to->getSelfFacePos(), kGiftFlight,
                   [this, to, giftId](engine::Node* gift) { onAnimationGiftEnd(gift, to, giftId); });
}

void Room::onAnimationLikeEnd(engine::Node* sprite) { sprite->removeFromParent(); }

void Room::onAnimationGiftEnd(engine::Node* sprite, PlayerView* to, unsigned giftId) {
    sprite->removeFromParent();
    // The gift has just been given, so it runs for its full catalogue time. If the seat was
    // emptied during the flight, updateGift does nothing.
    to->updateGift(giftId, PlayerView::kGiftFullTime);
}
