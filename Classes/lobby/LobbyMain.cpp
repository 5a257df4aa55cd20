// Sections: creation · the grids · entering a room.

#include "lobby/LobbyMain.h"

#include "PB/message.pb.h"
#include "common/ResultCodes.h"
#include "core/Config.h"
#include "core/Loading.h"
#include "core/SceneSwitch.h"
#include "core/Strings.h"
#include "core/UserInfo.h"
#include "core/Utility.h"
#include "lobby/LobbyMainFreeChips.h"
#include "lobby/LobbyMainItem.h"
#include "lobby/LobbyMainWelfare.h"
#include "lobby/SceneLobby.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "room/GameType.h"
#include "ui/MessageWindow.h"
#include "windows/ShopWindow.h"

#include "engine/base/Director.h"

#include <cstdio>
#include <string>

using engine::ui::Widget;

namespace {

constexpr const char* kEnterRoomHandler = "LobbyMain::onMsgEnterRoom";

// Tiles take four columns; the first room of a game is twice as high as the others.
constexpr int kTileWidth = 4;
constexpr int kTileHeight = 2;
constexpr int kFirstRoomHeight = 4;

constexpr const char* kGamesFolder = "GUI/Games/";

// Picks the strings key for a refused entry; onMsgEnterRoom calls it for codes other than
// kRoomEntered.
const char* refusalText(std::uint16_t code) {
    switch (code) {
    case common::code::kRoomEntryFailed: return "room_enter_failed";
    case common::code::kRoomFull: return "room_enter_full";
    case common::code::kRoomUnknown: return "room_enter_not_exist";
    default: return "";
    }
}

// Inclusive range test that takes roulette as the lowest game value and texasholdem as the
// highest; a game added outside those bounds would fail it, and onMsgEnterRoom would not switch
// the scene.
bool isGame(std::int32_t game) { return game >= e_game_type_roulette && game <= e_game_type_texasholdem; }

} // namespace

// ---- creation ----

engine::RefPtr<LobbyMain> LobbyMain::create() {
    engine::RefPtr<LobbyMain> main(new LobbyMain());
    main->build();
    return main;
}

LobbyMain::~LobbyMain() = default;

// Creates the tiles and room buttons once and keeps them in members; onBtnLobby and showRooms
// later move them in and out of the grid.
void LobbyMain::build() {
    _grid = GridView::create();
    addChild(_grid);
    _freeChips = LobbyMainFreeChips::create();
    _welfare = LobbyMainWelfare::create();
    _shop = LobbyMainItem::create("GUI/Lobby/Shop_Main.png", "GUI/Lobby/Shop_Main_Text", [this] { onBtnShop(); });
    // Named so that scripts and tests can find the tiles.
    _welfare->setName("TileWelfare");
    _shop->setName("TileShop");
    // The two numbers are the rooms built and the rooms shown; the two method pointers are the
    // logo switch in the lobby scene and the tile's own action.
    addGame(e_game_type_slots, "Slots", 4, 4, &SceneLobby::onBtnSlots, &LobbyMain::onBtnSlots);
    addGame(e_game_type_baccarat, "Baccarat", 5, 5, &SceneLobby::onBtnBaccarat, &LobbyMain::onBtnBaccarat);
    // The two highest video poker rooms are not open to the lobby.
    addGame(e_game_type_videopoker, "VideoPoker", 6, 4, &SceneLobby::onBtnVideoPoker, &LobbyMain::onBtnVideoPoker);
    addGame(e_game_type_roulette, "Roulette", 6, 6, &SceneLobby::onBtnRoulette, &LobbyMain::onBtnRoulette);
    addGame(e_game_type_texasholdem, "TexasHoldem", 5, 5, &SceneLobby::onBtnTexasHoldem, &LobbyMain::onBtnTexasHoldem);
    _handlers.add(this, {ID1_CG, ID2_G2C_ENTRE_ROOM_RES, kEnterRoomHandler, &LobbyMain::onMsgEnterRoom});
}

// Builds one game's entry by name: Slots gives the tile GUI/Games/Slots.png, and its rooms take
// Slots01 to Slots04 as both picture and widget name.
void LobbyMain::addGame(std::int32_t game, const char* name, int levels, int shownLevels,
                        void (SceneLobby::*showLogo)(), void (LobbyMain::*onTile)()) {
    const std::string folder = std::string(kGamesFolder) + name;
    Game entry;
    entry.game = game;
    entry.tile = LobbyMainItem::create(folder + ".png", folder + "_Text", [this, onTile] { (this->*onTile)(); });
    entry.tile->setName(std::string("Tile") + name);
    entry.shownLevels = shownLevels;
    entry.showLogo = showLogo;
    // Levels count from 1, so the button for a level lands at rooms[level - 1]; showRooms uses the
    // same offset.
    for (int level = 1; level <= levels; ++level) {
        char roomName[32];
        std::snprintf(roomName, sizeof roomName, "%s%02d", name, level);
        auto room = Utility::createButton(std::string(kGamesFolder) + roomName + ".png",
                                          [this, game, level](Widget*, Widget::TouchEventType type) {
                                              if (type == Widget::TouchEventType::ENDED)
                                                  onBtnRoom(game, level);
                                          });
        room->setName(roomName);
        entry.rooms.push_back(std::move(room));
    }
    _games.push_back(std::move(entry));
}

void LobbyMain::onExit() {
    _handlers.clear();
    engine::Layer::onExit();
}

const LobbyMain::Game* LobbyMain::findGame(std::int32_t game) const {
    for (const Game& entry : _games) {
        if (entry.game == game)
            return &entry;
    }
    return nullptr;
}

// ---- the grids ----

// Every game has its tile here: invitations and profiles lead only to rooms someone already
// sits in, so a game without a tile could never be started.
void LobbyMain::onBtnLobby() {
    // The members still refer to the tiles, so emptying the grid does not destroy them and they
    // can be added again.
    _grid->removeAll();
    _grid->add(_freeChips.get(), kTileWidth, kTileHeight);
    _grid->add(_shop.get(), kTileWidth, kTileHeight);
    // This list sets the order on screen. findGame's result is used unchecked, so a game listed
    // here must also be registered in build.
    for (std::int32_t game : {e_game_type_slots, e_game_type_baccarat, e_game_type_videopoker, e_game_type_roulette,
                              e_game_type_texasholdem})
        _grid->add(findGame(game)->tile.get(), kTileWidth, kTileHeight);
    _grid->add(_welfare.get(), kTileWidth, kTileHeight);
}

void LobbyMain::onBtnSlots() { showRooms(e_game_type_slots); }
void LobbyMain::onBtnBaccarat() { showRooms(e_game_type_baccarat); }
void LobbyMain::onBtnVideoPoker() { showRooms(e_game_type_videopoker); }
void LobbyMain::onBtnRoulette() { showRooms(e_game_type_roulette); }
void LobbyMain::onBtnTexasHoldem() { showRooms(e_game_type_texasholdem); }

void LobbyMain::showRooms(std::int32_t game) {
    const Game* entry = findGame(game);
    if (!entry)
        return;
    _grid->removeAll();
    // Shows the first shownLevels rooms; video poker has six buttons built but stops after level
    // 4.
    for (int level = 1; level <= entry->shownLevels; ++level)
        _grid->add(entry->rooms[level - 1].get(), kTileWidth, level == 1 ? kFirstRoomHeight : kTileHeight);
    if (_lobby)
        (_lobby->*(entry->showLogo))();
}

void LobbyMain::onBtnShop() {
    if (_lobby && engine::Director::getInstance().getRunningScene() == _lobby)
        ShopWindow::show();
}

void LobbyMain::onBtnRoom(std::int32_t game, std::int32_t level) { enterRoom(game, kRoomSubType, level); }

// ---- entering a room ----

// A Hold'em table takes a seat only with the room's largest bet in hand; the shared table of
// games says which stake each game asks for, as the server checks it.
bool LobbyMain::enoughChips(std::int32_t game, std::int32_t subType, std::int32_t level) {
    return me->chips >= Config::roomEntryStake(game, subType, level);
}

void LobbyMain::enterRoom(std::int32_t game, std::int32_t subType, std::int32_t level) {
    // Checked before anything is sent, so a player short of chips gets the message without a round
    // trip.
    if (!enoughChips(game, subType, level)) {
        MessageWindow::showKey("room_enter_chips_insufficient");
        return;
    }
    msg_c2g_enter_room_req request;
    request.set_game(game);
    request.set_roomsubtype(subType);
    request.set_roomlv(level);
    Net::instance().send(ID1_CG, ID2_C2G_ENTER_ROOM_REQ, common::code::kEnterRoomFromLobby, &request);
    Loading::show(this, kEnterRoomTimeout, true, [this] { onEnterRoomTimeout(); });
    // Touches stay off while the request is pending, so a second room cannot be asked for. Both
    // ways out, onEnterRoomTimeout and onMsgEnterRoom, must turn them on again.
    Utility::setTouchInput(false);
}

void LobbyMain::onEnterRoomTimeout() {
    Loading::hide(this);
    Utility::setTouchInput(true);
    MessageWindow::showKey("room_enter_timeout");
}

void LobbyMain::onMsgEnterRoom(const tagNetPacketHead* head, const msg_c2g_enter_room_rsp* parsed) {
    // Clearing the wait and restoring touch come before the checks, so a refusal or a missing body
    // also leaves the lobby usable.
    Loading::hide(nullptr);
    Utility::setTouchInput(true);
    if (head->code != common::code::kRoomEntered) {
        MessageWindow::showKey(refusalText(head->code));
        return;
    }
    // An accepted entry without a parsed body gives no room to go to, so the player stays in the
    // lobby.
    if (!parsed)
        return;
    const msg_c2g_enter_room_rsp& room = *parsed;
    // The user record takes in the room before the scene changes, so the next scene can already
    // rely on it.
    me->enterRoom(room);
    // Scene values follow game values at an offset of 2, so the two enums have to keep the same
    // order; a reply naming a game outside the range leaves the scene as it is.
    if (isGame(room.game()))
        SceneSwitch::switchScene(static_cast<e_scene>(room.game() + 2));
}
