#pragma once

#include "PB/message.pb.h"
#include "ui/GridView.h"

#include "net/NetHandlers.h"

#include "engine/base/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <vector>

struct tagNetPacketHead;

class LobbyMainFreeChips;
class LobbyMainItem;
class LobbyMainWelfare;
class SceneLobby;

// The lobby's game grid: the home grid of tiles (free chips, shop, the games, welfare), and
// per game its room levels, one of which asks the server for a seat. Every tile and room button
// is made once and kept, so switching between the grids only moves them in and out.
class LobbyMain : public engine::Layer {
public:
    static constexpr int kEnterRoomTimeout = 5;
    static constexpr std::int32_t kRoomSubType = 1;
    // Header codes of the enter-room request and its answers.

    // One game: its tile, its room buttons and how many of them the grid shows.
    struct Game {
        std::int32_t game = 0;
        engine::RefPtr<LobbyMainItem> tile;
        std::vector<engine::RefPtr<engine::ui::Button>> rooms;
        int shownLevels = 0;
        void (SceneLobby::*showLogo)() = nullptr;
    };

    static engine::RefPtr<LobbyMain> create();
    ~LobbyMain() override;

    void SetLobby(SceneLobby* lobby) { _lobby = lobby; }
    void onBtnLobby();

    void onBtnSlots();
    void onBtnBaccarat();
    void onBtnVideoPoker();
    void onBtnRoulette();
    void onBtnTexasHoldem();
    void onBtnShop();
    void onBtnRoom(std::int32_t game, std::int32_t level);

    void enterRoom(std::int32_t game, std::int32_t subType, std::int32_t level);
    void onEnterRoomTimeout();
    void onMsgEnterRoom(const tagNetPacketHead* head, const msg_c2g_enter_room_rsp* parsed);

    void onExit() override;

    GridView* getGrid() const { return _grid.get(); }
    LobbyMainFreeChips* getFreeChips() const { return _freeChips.get(); }
    LobbyMainWelfare* getWelfare() const { return _welfare.get(); }
    const Game* findGame(std::int32_t game) const;

private:
    LobbyMain() = default;
    void build();
    void addGame(std::int32_t game, const char* name, int levels, int shownLevels, void (SceneLobby::*showLogo)(),
                 void (LobbyMain::*onTile)());
    void showRooms(std::int32_t game);
    static bool enoughChips(std::int32_t game, std::int32_t subType, std::int32_t level);

    SceneLobby* _lobby = nullptr;
    engine::RefPtr<GridView> _grid;
    engine::RefPtr<LobbyMainFreeChips> _freeChips;
    engine::RefPtr<LobbyMainWelfare> _welfare;
    engine::RefPtr<LobbyMainItem> _shop;
    std::vector<Game> _games;
    NetHandlers _handlers;
};
