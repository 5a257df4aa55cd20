/*
 * Declares a panel whose three choices build up one request. Picking a game stores _game, picking
 * a board stores _board, and picking a period stores _period; the last two steps call
 * requestLeaderBoard, which reads those members, and onMsgLeaderBoard writes the answer into
 * _rows. Two constant tables tie layout button names to handler methods, and their indices run
 * parallel to the button arrays. Widget pointers are borrowed from the loaded layout, so they rely
 * on the grid keeping that layout alive.
 */
#pragma once

#include "PB/message.pb.h"
#include "net/NetHandlers.h"
#include "ui/ButtonWrapper.h"
#include "ui/GridView.h"
#include "ui/TextWrapper.h"

#include "engine/base/Layer.h"
#include "engine/ui/Widget.h"

#include <array>
#include <cstdint>

namespace engine::ui {
class ImageView;
class Text;
} // namespace engine::ui

struct tagNetPacketHead;

// The lobby's leaderboards, kept by the world server, on three pages: the choice of a game,
// the choice of one of its boards, and that board's top ten, each row opening its player's
// profile. Game boards have a today and a yesterday; the overall boards have one period.
class LobbyLeaderBoard : public engine::Layer {
public:
    static constexpr const char* kLayout = "LeaderBoard.json";
    static constexpr int kLayoutColumns = 8;
    static constexpr int kLayoutRows = 15;
    // The row widgets are sought as Top01 to Top10; a higher count would also need Top11 and so on
    // in the layout.
    static constexpr int kRows = 10;
    // Rows with a face.
    static constexpr int kFaceRows = 3;
    // Sizes both kBoardTable and _boardButtons, and bounds the index that chooseGame casts to the
    // board enum.
    static constexpr int kBoards = 7;
    static constexpr int kGames = 6;
    // Shared by the Today and Yesterday buttons so that they form one group.
    static constexpr std::int32_t kPeriodGroup = 3;
    static constexpr int kRequestTimeout = 5;

    static engine::RefPtr<LobbyLeaderBoard> create();

    void onBtnTotal(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnVideoPoker(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnRoulette(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnSlots(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnBaccarat(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnTexasHoldem(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnChipLeaders(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnRatingsReceived(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnGiftsReceived(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnGiftsGiven(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnBiggestWinner(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnBiggestSingleWin(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnHandsPlayed(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnToday(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnYesterday(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnBackToLeaderBoard(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnBackToMain(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnUserInfo(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

    void requestLeaderBoard();
    void onRequestLeaderBoardTimeout();
    void onMsgLeaderBoard(const tagNetPacketHead* head);

    void onEnter() override;
    void onExit() override;

private:
    // One line of the top ten. The widgets may be null, so code filling a row tests them; uid is 0
    // until a reply supplies the player's id.
    struct Row {
        engine::ui::Widget* button = nullptr;
        engine::ui::Text* name = nullptr;
        engine::ui::Text* value = nullptr;
        engine::ui::ImageView* face = nullptr;
        std::int32_t uid = 0;
    };
    // button is the widget name in the layout, game the value sent in requests, and label a
    // strings key.
    struct Game {
        const char* button;
        std::int32_t game;
        const char* background;
        const char* label;
        void (LobbyLeaderBoard::*action)(engine::ui::Widget*, engine::ui::Widget::TouchEventType);
    };
    // Holds no board value of its own: the position in kBoardTable is the value.
    struct Board {
        const char* button;
        void (LobbyLeaderBoard::*action)(engine::ui::Widget*, engine::ui::Widget::TouchEventType);
    };
    static const std::array<Game, kGames> kGameTable;
    static const std::array<Board, kBoards> kBoardTable;

    LobbyLeaderBoard() = default;
    void build();
    void wrapGames(engine::ui::Widget* root);
    void wrapBoards(engine::ui::Widget* root);
    void wrapDetail(engine::ui::Widget* root);
    void chooseGame(int index);
    void chooseBoard(e_leaderboard_board_type board);
    void choosePeriod(e_leaderboard_time_type period);
    void blankRows();
    // Relies on the enum placing the game boards from biggest_winners upward and the overall
    // boards before it.
    static bool isGameBoard(e_leaderboard_board_type board);

    engine::RefPtr<GridView> _grid;
    engine::ui::Widget* _pageLeaderBoard = nullptr;
    engine::ui::Widget* _pageMain = nullptr;
    engine::ui::Widget* _pageDetail = nullptr;
    engine::ui::ImageView* _background = nullptr;
    TextWrapper _label;
    std::array<ButtonWrapper, kGames> _gameButtons;
    std::array<ButtonWrapper, kBoards> _boardButtons;
    ButtonWrapper _backToLeaderBoard;
    ButtonWrapper _backToMain;
    ButtonWrapper _btnToday;
    ButtonWrapper _btnYesterday;
    std::array<Row, kRows> _rows;

    e_leaderboard_board_type _board = chip_leaders;
    std::int32_t _game = 0;
    // Starts as today, in line with the button wrapDetail checks first; onBtnBackToMain restores
    // the pair.
    e_leaderboard_time_type _period = today;
    NetHandlers _handlers;
};
