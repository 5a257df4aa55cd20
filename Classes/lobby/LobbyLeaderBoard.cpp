// Sections: the tables · creation · pages · the request and its reply.

#include "lobby/LobbyLeaderBoard.h"

#include "core/Loading.h"
#include "core/Utility.h"
#include "net/MessageIds.h"
#include "net/Net.h"
#include "net/PacketBody.h"
#include "ui/TouchEnded.h"
#include "windows/UserInfoWindow.h"

#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>

using engine::ui::Helper;
using engine::ui::Widget;

// ---- the tables ----

const std::array<LobbyLeaderBoard::Game, LobbyLeaderBoard::kGames> LobbyLeaderBoard::kGameTable = {{
    {"BtnTotal", 0, "GUI/LeaderBoard/Top_TotalBG.png", "lb_board_total", &LobbyLeaderBoard::onBtnTotal},
    {"BtnRoulette", 1, "GUI/LeaderBoard/Top_RouletteBG.png", "lb_board_roulette", &LobbyLeaderBoard::onBtnRoulette},
    {"BtnVideoPoker", 2, "GUI/LeaderBoard/Top_VideoPokerBG.png", "lb_board_vp", &LobbyLeaderBoard::onBtnVideoPoker},
    {"BtnBaccarat", 3, "GUI/LeaderBoard/Top_BaccaratBG.png", "lb_board_baccarat", &LobbyLeaderBoard::onBtnBaccarat},
    {"BtnSlots", 4, "GUI/LeaderBoard/Top_SlotsBG.png", "lb_board_slots", &LobbyLeaderBoard::onBtnSlots},
    {"BtnTexasHoldem", 5, "GUI/LeaderBoard/Top_TexasHoldemBG.png", "lb_board_texas",
     &LobbyLeaderBoard::onBtnTexasHoldem},
}};

// In the order of e_leaderboard_board_type.
const std::array<LobbyLeaderBoard::Board, LobbyLeaderBoard::kBoards> LobbyLeaderBoard::kBoardTable = {{
    {"BtnChipLeaders", &LobbyLeaderBoard::onBtnChipLeaders},
    {"BtnRatingsReceived", &LobbyLeaderBoard::onBtnRatingsReceived},
    {"BtnGiftsReceived", &LobbyLeaderBoard::onBtnGiftsReceived},
    {"BtnGiftsGiven", &LobbyLeaderBoard::onBtnGiftsGiven},
    {"BtnBiggestWinner", &LobbyLeaderBoard::onBtnBiggestWinner},
    {"BtnBiggestSingleWin", &LobbyLeaderBoard::onBtnBiggestSingleWin},
    {"BtnHandsPlayed", &LobbyLeaderBoard::onBtnHandsPlayed},
}};

namespace {

constexpr const char* kDefaultFace = "GUI/Face/default.png";
constexpr const char* kPeriodNormal = "GUI/LeaderBoard/BtnNormal.png";
constexpr const char* kPeriodPressed = "GUI/LeaderBoard/BtnPressed.png";

} // namespace

// ---- creation ----

engine::RefPtr<LobbyLeaderBoard> LobbyLeaderBoard::create() {
    engine::RefPtr<LobbyLeaderBoard> panel(new LobbyLeaderBoard());
    panel->build();
    return panel;
}

void LobbyLeaderBoard::build() {
    _grid = GridView::create();
    addChild(_grid);
    auto layout = engine::ui::LayoutReader::load(kLayout);
    // Without the layout the panel stays an empty grid: the page and row pointers keep their null
    // defaults and no button is wired.
    if (!layout)
        return;
    _grid->add(layout, kLayoutColumns, kLayoutRows);
    wrapGames(layout.get());
    wrapBoards(layout.get());
    wrapDetail(layout.get());
    Helper::setVisible(_pageLeaderBoard, true);
    Helper::setVisible(_pageMain, false);
    Helper::setVisible(_pageDetail, false);
}

void LobbyLeaderBoard::wrapGames(Widget* root) {
    _pageLeaderBoard = Helper::seekWidgetByName(root, "LeaderBoard");
    for (int i = 0; i < kGames; ++i) {
        // Copied into a local so that the lambda holds this entry's member pointer by value; i
        // itself is gone by the time a touch arrives.
        auto action = kGameTable[i].action;
        _gameButtons[i].wrap(
            _pageLeaderBoard, kGameTable[i].button, "",
            [this, action](Widget* sender, Widget::TouchEventType type) { (this->*action)(sender, type); });
    }
}

void LobbyLeaderBoard::wrapBoards(Widget* root) {
    _pageMain = Helper::seekWidgetByName(root, "Main");
    // BG is sought inside Main and the label inside BG, so the order of these lookups matters.
    _background = Helper::seekWidgetByName<engine::ui::ImageView>(_pageMain, "BG");
    _label.wrap(_background, "Label");
    _backToLeaderBoard.wrap(_pageMain, "BtnBack", "", [this](Widget* sender, Widget::TouchEventType type) {
        onBtnBackToLeaderBoard(sender, type);
    });
    for (int i = 0; i < kBoards; ++i) {
        auto action = kBoardTable[i].action;
        _boardButtons[i].wrap(
            _pageMain, kBoardTable[i].button, "",
            [this, action](Widget* sender, Widget::TouchEventType type) { (this->*action)(sender, type); });
    }
}

void LobbyLeaderBoard::wrapDetail(Widget* root) {
    _pageDetail = Helper::seekWidgetByName(root, "Detail");
    _backToMain.wrap(_pageDetail, "BtnBack", "",
                     [this](Widget* sender, Widget::TouchEventType type) { onBtnBackToMain(sender, type); });
    _btnToday.wrap(
        _pageDetail, "BtnToday", "", [this](Widget* sender, Widget::TouchEventType type) { onBtnToday(sender, type); },
        kPeriodNormal, kPeriodPressed);
    _btnYesterday.wrap(
        _pageDetail, "BtnYesterday", "",
        [this](Widget* sender, Widget::TouchEventType type) { onBtnYesterday(sender, type); }, kPeriodNormal,
        kPeriodPressed);
    // Both buttons join one group and Today starts checked, matching the initial value of _period.
    _btnToday.setGroup(kPeriodGroup, true);
    _btnYesterday.setGroup(kPeriodGroup, false);
    for (int i = 0; i < kRows; ++i) {
        char name[8];
        // Gives Top01 for i = 0 up to Top10 for i = 9; five characters and the terminator fit the
        // eight bytes.
        std::snprintf(name, sizeof name, "Top%02i", i + 1);
        Widget* top = Helper::seekWidgetByName(_pageDetail, name);
        Row& row = _rows[i];
        row.button = Helper::seekWidgetByName(top, "Button");
        row.name = Helper::seekWidgetByName<engine::ui::Text>(top, "LabelName");
        row.value = Helper::seekWidgetByName<engine::ui::Text>(top, "LabelValue");
        // Rows 0 to 2 look for a face; the others keep null, and the code that blanks or fills
        // rows skips the picture there.
        row.face = i < kFaceRows ? Helper::seekWidgetByName<engine::ui::ImageView>(top, "Face") : nullptr;
        // The rows share one handler, so onBtnUserInfo has to work out the row from the sender.
        if (row.button)
            row.button->addTouchEventListener(
                [this](Widget* sender, Widget::TouchEventType type) { onBtnUserInfo(sender, type); });
    }
}

// ---- pages ----

bool LobbyLeaderBoard::isGameBoard(e_leaderboard_board_type board) { return board >= biggest_winners; }

// Moves from the game page to the board page. index selects a kGameTable entry, while the entry's
// own game value is what later goes to the server.
void LobbyLeaderBoard::chooseGame(int index) {
    const Game& game = kGameTable[index];
    Helper::setVisible(_pageLeaderBoard, false);
    Helper::setVisible(_pageMain, true);
    if (_background)
        _background->loadTexture(game.background);
    _label.setLocalString(game.label);
    _game = game.game;
    // A board shows when both sides of the comparison agree: game 0 gets the boards below
    // biggest_winners, another game those from biggest_winners up. For Roulette _game is 1, so the
    // right side is true and chip_leaders, for which isGameBoard is false, is hidden. The loop
    // index is cast to the enum, so kBoardTable must keep the enum's order.
    for (int board = 0; board < kBoards; ++board)
        _boardButtons[board].setVisible(isGameBoard(static_cast<e_leaderboard_board_type>(board)) == (_game != 0));
}

// Opens the detail page. _board has to be stored before requestLeaderBoard, which reads it from
// the member, not from an argument.
void LobbyLeaderBoard::chooseBoard(e_leaderboard_board_type board) {
    Helper::setVisible(_pageMain, false);
    Helper::setVisible(_pageDetail, true);
    _board = board;
    // Overall boards are requested without a period, so the two buttons would have no effect
    // there.
    _btnToday.setVisible(isGameBoard(board));
    _btnYesterday.setVisible(isGameBoard(board));
    requestLeaderBoard();
}

void LobbyLeaderBoard::choosePeriod(e_leaderboard_time_type period) {
    _period = period;
    requestLeaderBoard();
}

void LobbyLeaderBoard::onBtnTotal(Widget*, Widget::TouchEventType type) {
    // The number passed here and in the five handlers below is a position in kGameTable, so
    // reordering that table means changing these calls as well.
    if (touchEnded(type))
        chooseGame(0);
}

void LobbyLeaderBoard::onBtnRoulette(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        chooseGame(1);
}

void LobbyLeaderBoard::onBtnVideoPoker(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        chooseGame(2);
}

void LobbyLeaderBoard::onBtnBaccarat(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        chooseGame(3);
}

void LobbyLeaderBoard::onBtnSlots(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        chooseGame(4);
}

void LobbyLeaderBoard::onBtnTexasHoldem(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        chooseGame(5);
}

void LobbyLeaderBoard::onBtnChipLeaders(Widget*, Widget::TouchEventType type) {
    // This handler and the six below pass the enum value itself; it has to match the row of
    // kBoardTable that names the handler, since visibility goes by the row index.
    if (touchEnded(type))
        chooseBoard(chip_leaders);
}

void LobbyLeaderBoard::onBtnRatingsReceived(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        chooseBoard(ratings_received);
}

void LobbyLeaderBoard::onBtnGiftsReceived(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        chooseBoard(gifts_received);
}

void LobbyLeaderBoard::onBtnGiftsGiven(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        chooseBoard(gifts_given);
}

void LobbyLeaderBoard::onBtnBiggestWinner(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        chooseBoard(biggest_winners);
}

void LobbyLeaderBoard::onBtnBiggestSingleWin(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        chooseBoard(biggest_single_win);
}

void LobbyLeaderBoard::onBtnHandsPlayed(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        chooseBoard(hands_played);
}

void LobbyLeaderBoard::onBtnToday(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        choosePeriod(today);
}

void LobbyLeaderBoard::onBtnYesterday(Widget*, Widget::TouchEventType type) {
    if (touchEnded(type))
        choosePeriod(yesterday);
}

void LobbyLeaderBoard::onBtnBackToLeaderBoard(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    Helper::setVisible(_pageLeaderBoard, true);
    Helper::setVisible(_pageMain, false);
}

void LobbyLeaderBoard::onBtnBackToMain(Widget*, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // The checked button and _period are reset together, so the next board opens on today with the
    // display and the request in agreement.
    _btnToday.setChecked(true);
    _period = today;
    // A request may still be waiting when the player leaves the page, so its loading display is
    // taken down here.
    Loading::hide(this);
    Helper::setVisible(_pageMain, true);
    Helper::setVisible(_pageDetail, false);
}

void LobbyLeaderBoard::onBtnUserInfo(Widget* sender, Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    // Finds the row by widget pointer, since the handler receives no row number; a sender outside
    // _rows opens nothing.
    const auto row =
        std::find_if(_rows.begin(), _rows.end(), [sender](const Row& each) { return each.button == sender; });
    if (row != _rows.end())
        UserInfoWindow::show(row->uid);
}

// ---- the request and its reply ----

void LobbyLeaderBoard::blankRows() {
    // Puts placeholders in the ten rows so that no entry of the previous board survives. A reply
    // with four leaders then fills rows 0 to 3, and rows 4 to 9 still show User and 0.
    for (Row& row : _rows) {
        if (row.face)
            row.face->loadTexture(kDefaultFace);
        if (row.name)
            row.name->setString("User");
        if (row.value)
            row.value->setString("0");
        row.uid = 0;
    }
}

void LobbyLeaderBoard::requestLeaderBoard() {
    blankRows();
    msg_c2w_leaderboard_req request;
    request.set_board(_board);
    // Game and period are set for game boards alone; for an overall board both fields stay unset
    // in the message.
    if (isGameBoard(_board)) {
        request.set_game(_game);
        request.set_time(_period);
    }
    Net::instance().send(ID1_CW, ID2_C2W_LEADERBOARD_REQ, 0, &request);
    // The wait ends in one of three places: the reply handler, the timeout callback given here, or
    // the return to the board page.
    Loading::show(this, kRequestTimeout, true, [this] { onRequestLeaderBoardTimeout(); });
}

// Gives up without a message; the placeholder rows remain until another request.
void LobbyLeaderBoard::onRequestLeaderBoardTimeout() { Loading::hide(this); }

void LobbyLeaderBoard::onMsgLeaderBoard(const tagNetPacketHead* head) {
    // Hidden before parsing, so a body that cannot be read still ends the wait and leaves the
    // placeholders.
    Loading::hide(this);
    msg_w2c_leaderboard_rsp reply;
    if (!parseBody(head, reply))
        return;
    // Bounds the loop by both the reply and the rows: 14 leaders fill 10 rows, 4 fill 4, and an
    // empty reply leaves the placeholders.
    const int filled = std::min(reply.leaders_size(), kRows);
    for (int i = 0; i < filled; ++i) {
        const auto& leader = reply.leaders(i);
        Row& row = _rows[i];
        if (row.face)
            Utility::loadFace(leader.sex(), leader.face(), row.face);
        if (row.name)
            row.name->setString(leader.nickname());
        if (row.value)
            row.value->setString(Utility::commaDivide(leader.value()));
        row.uid = leader.uid();
    }
}

void LobbyLeaderBoard::onEnter() {
    engine::Layer::onEnter();
    // Replies are heard between onEnter and onExit; the handler is a method of this object, so
    // onExit drops it before the panel leaves the scene.
    _handlers.add(this, {ID1_CW, ID2_W2C_LEADERBOARD_RSP, "LobbyLeaderBoard::onMsgLeaderBoard",
                         &LobbyLeaderBoard::onMsgLeaderBoard});
}

void LobbyLeaderBoard::onExit() {
    _handlers.clear();
    engine::Layer::onExit();
}
