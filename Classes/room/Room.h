#pragma once

#include "room/Flight.h"
#include "room/GameType.h"
#include "room/PlayerInfo.h"
#include "room/PlayerView.h"
#include "ui/ButtonWrapper.h"

#include "PB/message.pb.h"

#include "net/NetHandlers.h"
#include "net/NetPacketHead.h"

#include "engine/base/Layer.h"
#include "engine/base/Scene.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The base of every game room: three stacked layers (table, seats, effects), the common room
// buttons, one seat view per seat, the table of seated players shared by all rooms, the
// rotation that puts the local player's seat at view index 0, the six room-wide messages and
// the like and gift flights between seats.
//
// A game scene creates itself through init() (calling Room::init() first), returns its game
// in gameType() and its seat places in initSeats(), usually through appendSeatsAtMarkers();
// its onEnter/onExit call Room's first, and its onEnter adds its handlers to netHandlers. It
// puts its table layout in tableLayer and finds its widgets with Helper::seekWidgetByName<T>;
// it places things over the layout's markers in another layer with Placement::inLayer and
// sends chips and the like with Flight, its durations given as Flight::Times. It keeps where its round stands in one enum value (see
// SceneVideoPoker::Round), so that every button and answer checks one value first.
class Room : public engine::Scene {
public:
    static constexpr const char* kLayout = "Room.json";
    static constexpr const char* kLikePicture = "GUI/UserInfo/Like.png";
    static constexpr const char* kGiftPicture = "GUI/Effect/Gifts/Gifts_liwu.png";
    static constexpr const char* kLikeSound = "Sound/Like_Receive.mp3";
    static constexpr const char* kGiftSound = "Sound/Gift_Receive.mp3";
    static constexpr const char* kTableBackground = "GUI/Room/Room_BG.png";
    static constexpr float kLikeScale = 2.0f;
    static constexpr float kFlightSeconds = 2.0f;
    static constexpr float kFlightRestSeconds = 2.0f;
    static constexpr float kFlightFadeSeconds = 1.0f;
    static constexpr Flight::Times kLikeFlight{0, kFlightSeconds, kFlightRestSeconds, kFlightFadeSeconds};
    static constexpr Flight::Times kGiftFlight = kLikeFlight;
    // The result code of a gift that was given.

    // A seat's position and anchor point in the seat layer.
    using SeatPlace = std::pair<engine::Vec2, engine::Vec2>;

    // The players seated in the current room, the local player included; by uid.
    static std::size_t playerCount();
    static bool hasPlayer(std::int32_t uid);
    static std::int32_t getSeatByUID(std::int32_t uid);
    static std::int32_t getUIDBySeat(std::int32_t seat);
    static bool getPlayerInfoByUID(std::int32_t uid, PlayerInfo& info);
    static bool getPlayerInfoBySeat(std::int32_t seat, PlayerInfo& info);

    PlayerView* getPlayerViewBySeat(std::int32_t seat) const;
    PlayerView* getPlayerViewByUID(std::int32_t uid) const;
    std::int32_t view_to_logic(std::int32_t index) const;
    std::int32_t logic_to_view(std::int32_t seat) const;
    const std::vector<PlayerView*>& getSeatViews() const { return seatViews; }

    void startAnimationLike(PlayerView* from, PlayerView* to);
    void startAnimationGift(PlayerView* from, PlayerView* to, unsigned giftId);

    virtual e_game_type gameType() const = 0;
    // Appends one place per seat in view order, the local player's seat first.
    virtual void initSeats(std::vector<SeatPlace>& seats) = 0;
    virtual void onMsgPlayerJoin(const tagNetPacketHead* head, const msg_g2c_room_player_join& join);
    virtual void onMsgPlayerLeave(const tagNetPacketHead* head, const msg_g2c_player_leave_room& leave);
    virtual void onMsgPlayerLike(const tagNetPacketHead* head, const msg_g2c_like_res& like);
    virtual void onMsgPlayerGift(const tagNetPacketHead* head, const msg_g2c_give_gift_res& gift);
    virtual void onMsgAttrUpdate(const tagNetPacketHead* head, const msg_g2c_attr_update& update);
    virtual void onMsgLeaveRoom(const tagNetPacketHead* head);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void onBtnLobby(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnHelp(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);
    void onBtnChat(engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type);

protected:
    Room() = default;
    // Builds the layers and the room buttons and seats the local player in the table.
    virtual bool init();
    // A picture behind the table, centred and scaled to the visible height.
    void addTableBackground(const char* picture);
    // For initSeats: one seat per marker below `panel`, in the order named, where the marker
    // shows in the seat layer. A marker the layout lacks gives no seat.
    void appendSeatsAtMarkers(std::vector<SeatPlace>& seats, engine::Node* panel,
                              const std::vector<std::string>& markers, const engine::Vec2& anchor) const;

    engine::Layer* tableLayer = nullptr;
    engine::Layer* seatLayer = nullptr;
    engine::Layer* effectLayer = nullptr;
    // Borrowed from the seat layer, which owns the views.
    std::vector<PlayerView*> seatViews;
    ButtonWrapper btnLobby;
    ButtonWrapper btnHelp;
    ButtonWrapper btnChat;

    static inline std::map<std::int32_t, PlayerInfo> _player_infos;

    // Filled on entering: Room's own handlers, then the game scene's, added in its onEnter
    // after Room's; all of them are removed when the room leaves the scene.
    NetHandlers netHandlers;

private:
    void createSeatViews();
    void onAnimationLikeEnd(engine::Node* sprite);
    void onAnimationGiftEnd(engine::Node* sprite, PlayerView* to, unsigned giftId);
};
