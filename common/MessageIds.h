/*
 * Numbers the packets exchanged between the client and the servers. A message is identified by its
 * group and its second id together, because the second ids start again at 1 in each group: login
 * and gate login are both 1. The constants are plain integers, so the compiler does not notice an
 * id used with the wrong group. Both ends must agree on the values, so changing one breaks peers
 * that still use the old number.
 */
#pragma once

#include <cstdint>

// Message groups: the first id of a packet. Group 1 travels on the login connection, all the
// others on the gate connection.
constexpr std::uint16_t ID1_CL = 1;
constexpr std::uint16_t ID1_CGA = 2;
constexpr std::uint16_t ID1_CG = 3;
constexpr std::uint16_t ID1_CG_ACCOUNT = 4;
constexpr std::uint16_t ID1_CG_SHOP = 5;
constexpr std::uint16_t ID1_CG_MESSAGE = 6;
constexpr std::uint16_t ID1_CG_ROOM = 7;
// The game groups do not follow the order of the game numbers: video poker is game 2 with group 8,
// roulette is game 1 with group 9. Convert through GameGroups, not by adding an offset.
constexpr std::uint16_t ID1_CG_VIDEOPOKER = 8;
constexpr std::uint16_t ID1_CG_ROULETTE = 9;
constexpr std::uint16_t ID1_CG_BACCARAT = 10;
constexpr std::uint16_t ID1_CG_SLOTS = 11;
constexpr std::uint16_t ID1_CG_TEXASHOLDEM = 12;
constexpr std::uint16_t ID1_CG_ACHIEVEMENT = 13;
constexpr std::uint16_t ID1_CG_WELFARE = 14;
// From here on the messages run between the client and the world server, as their C2W and W2C
// names show.
constexpr std::uint16_t ID1_CW = 15;
constexpr std::uint16_t ID1_CW_FRIEND = 16;
// Not to be confused with ID1_CG_ROOM: second id 1 is an invitation here but ID2_C2G_ROOM_ENTERED
// there.
constexpr std::uint16_t ID1_CW_ROOM = 17;

// Messages within a group: the second id. Names say the direction (C client, L login server,
// GA gate, G game server, W world server) and keep the historic spellings peers rely on.
// ID1_CL
constexpr std::uint16_t ID2_C2L_LOGIN = 1;
constexpr std::uint16_t ID2_L2C_LOGIN = 2;
// ID1_CGA
constexpr std::uint16_t ID2_C2GA_LOGIN = 1;
constexpr std::uint16_t ID2_GA2C_LOGIN = 2;
constexpr std::uint16_t ID2_C2GA_HEART_BEAT = 3;
constexpr std::uint16_t ID2_GA2C_HEART_BEAT = 4;
// ID1_CG
constexpr std::uint16_t ID2_C2G_GET_FREE_CHIPS = 1;
constexpr std::uint16_t ID2_G2C_GET_FREE_CHIPS = 2;
constexpr std::uint16_t ID2_C2G_UPGRADE_FREE_CHIPS_CAPACITY = 3;
constexpr std::uint16_t ID2_G2C_UPGRADE_FREE_CHIPS_CAPACITY = 4;
constexpr std::uint16_t ID2_C2G_ENTER_ROOM_REQ = 5;
// Answers ID2_C2G_ENTER_ROOM_REQ; the spelling differs, so a search for ENTER_ROOM misses it.
constexpr std::uint16_t ID2_G2C_ENTRE_ROOM_RES = 6;
constexpr std::uint16_t ID2_C2G_GIVE_GIFT_REQ = 7;
constexpr std::uint16_t ID2_G2C_GIVE_GIFT_RES = 8;
// ID1_CG_ACCOUNT
constexpr std::uint16_t ID2_C2G_BIND_ACCOUNT = 1;
constexpr std::uint16_t ID2_G2C_BIND_ACCOUNT = 2;
constexpr std::uint16_t ID2_C2G_GET_USER_INFO = 3;
constexpr std::uint16_t ID2_G2C_GET_USER_INFO = 4;
constexpr std::uint16_t ID2_C2G_SET_USER_INFO = 5;
constexpr std::uint16_t ID2_G2C_SET_USER_INFO = 6;
constexpr std::uint16_t ID2_C2G_LIKE = 7;
constexpr std::uint16_t ID2_G2C_LIKE = 8;
// Has no client counterpart, unlike the pairs above.
constexpr std::uint16_t ID2_G2C_ATTR_UPDATE = 9;
// ID1_CG_SHOP
constexpr std::uint16_t ID2_C2G_RECHARGE_VERIFY = 1;
constexpr std::uint16_t ID2_G2C_RECHARGE_VERIFY = 2;
constexpr std::uint16_t ID2_C2G_BUY = 3;
constexpr std::uint16_t ID2_G2C_BUY = 4;
constexpr std::uint16_t ID2_C2G_GOOGLE_IAB = 5;
constexpr std::uint16_t ID2_G2C_GOOGLE_IAB = 6;
// ID1_CG_MESSAGE
constexpr std::uint16_t ID2_G2C_MESSAGE_SETTLE = 1;
// ID1_CG_ROOM
constexpr std::uint16_t ID2_C2G_ROOM_ENTERED = 1;
constexpr std::uint16_t ID2_G2C_ROOM_PLAYER_JOIN = 2;
// Odd and even do not tell the direction in this group: 3 comes from the server and 4 from the
// client. Go by the name.
constexpr std::uint16_t ID2_G2C_ROOM_PLAYER_LEAVE = 3;
constexpr std::uint16_t ID2_C2G_ROOM_CHAT = 4;
constexpr std::uint16_t ID2_G2C_ROOM_CHAT = 5;
// Leaving belongs to the room group, while the request to enter belongs to ID1_CG.
constexpr std::uint16_t ID2_C2G_LEAVE_ROOM_REQ = 6;
constexpr std::uint16_t ID2_G2C_LEAVE_ROOM_RES = 7;
constexpr std::uint16_t ID2_G2C_JACKPOT_CHANGE = 8;
// ID1_CG_VIDEOPOKER
constexpr std::uint16_t ID2_C2G_VIDEOPOKER_PLAYER_DEAL_REQ = 1;
constexpr std::uint16_t ID2_G2C_VIDEOPOKER_PLAYER_DEAL_RES = 2;
constexpr std::uint16_t ID2_C2G_VIDEOPOKER_PLAYER_DRAW_REQ = 3;
constexpr std::uint16_t ID2_G2C_VIDEOPOKER_PLAYER_DRAW_RES = 4;
constexpr std::uint16_t ID2_G2C_VIDEOPOKER_PLAYER_RESULT = 5;
// The room information is the last id here, but id 1 in the other four games.
constexpr std::uint16_t ID2_G2C_VIDEOPOKER_ROOMINFO = 6;
// ID1_CG_ROULETTE
constexpr std::uint16_t ID2_G2C_ROULETTE_ROOM_INFO = 1;
constexpr std::uint16_t ID2_G2C_ROULETTE_BEGIN = 2;
constexpr std::uint16_t ID2_C2G_ROULETTE_BET = 3;
constexpr std::uint16_t ID2_G2C_ROULETTE_BET = 4;
// Changing a bet is 5 and 6 here and undoing it 7 and 8; baccarat has the two pairs the other way
// round.
constexpr std::uint16_t ID2_C2G_ROULETTE_CHANGE_BET = 5;
constexpr std::uint16_t ID2_G2C_ROULETTE_CHANGE_BET = 6;
constexpr std::uint16_t ID2_C2G_ROULETTE_UNDO_BET = 7;
constexpr std::uint16_t ID2_G2C_ROULETTE_UNDO_BET = 8;
// No server message shares this name, whereas baccarat has a READY in both directions.
constexpr std::uint16_t ID2_C2G_ROULETTE_READY = 9;
constexpr std::uint16_t ID2_G2C_ROULETTE_BET_OVER = 10;
constexpr std::uint16_t ID2_G2C_ROULETTE_ROLL = 11;
constexpr std::uint16_t ID2_C2G_ROULETTE_RESULT_END = 12;
// ID1_CG_BACCARAT
constexpr std::uint16_t ID2_G2C_BACCARAT_ROOM_INFO = 1;
// Spelled BACCRAT, unlike its neighbours; a search for BACCARAT skips it.
constexpr std::uint16_t ID2_G2C_BACCRAT_BEGIN = 2;
constexpr std::uint16_t ID2_C2G_BACCARAT_BET = 3;
constexpr std::uint16_t ID2_G2C_BACCARAT_BET = 4;
constexpr std::uint16_t ID2_C2G_BACCARAT_UNDO_BET = 5;
constexpr std::uint16_t ID2_G2C_BACCARAT_UNDO_BET = 6;
constexpr std::uint16_t ID2_C2G_BACCARAT_CHANGE_BET = 7;
// The reply to ID2_C2G_BACCARAT_CHANGE_BET, despite the different spelling.
constexpr std::uint16_t ID2_G2C_BACCARAT_CHENGE_BET = 8;
constexpr std::uint16_t ID2_C2G_BACCARAT_READY = 9;
constexpr std::uint16_t ID2_G2C_BACCARAT_READY = 10;
constexpr std::uint16_t ID2_G2C_BACCARAT_RESULT = 11;
constexpr std::uint16_t ID2_C2G_BACCARAT_RESULT_END = 12;
// ID1_CG_SLOTS
constexpr std::uint16_t ID2_G2C_SLOTS_ROOM_INFO = 1;
constexpr std::uint16_t ID2_C2G_SLOTS_BET = 2;
// No server message is named after the slots bet; the result is the only server id that follows
// it.
constexpr std::uint16_t ID2_G2C_SLOTS_RESULT = 3;
// ID1_CG_TEXASHOLDEM
constexpr std::uint16_t ID2_G2C_TEXASHOLDEM_ROOM_INFO = 1;
constexpr std::uint16_t ID2_G2C_TEXASHOLDEM_BEGIN = 2;
// The numbers 3 and 8 have no name in this group. The ids after each gap must keep their values
// and not be closed up.
constexpr std::uint16_t ID2_G2C_TEXASHOLDEM_INPUT_BET = 4;
// The only client message of this group; the others come from the server.
constexpr std::uint16_t ID2_C2G_TEXASHOLDEM_BET = 5;
constexpr std::uint16_t ID2_G2C_TEXASHOLDEM_BET = 6;
constexpr std::uint16_t ID2_G2C_TEXASHOLDEM_CANBET_NOTIFY = 7;
constexpr std::uint16_t ID2_G2C_TEXASHOLDEM_READY = 9;
constexpr std::uint16_t ID2_G2C_TEXASHOLDEM_RESULT = 10;
constexpr std::uint16_t ID2_G2C_TEXASHOLDEM_NEXT_CARD = 11;
// ID1_CG_ACHIEVEMENT
constexpr std::uint16_t ID2_C2G_ACHIEVEMENT_INFO = 1;
constexpr std::uint16_t ID2_G2C_ACHIEVEMENT_INFO = 2;
// Sits between two request and reply pairs, so the reward request is 4 and its reply 5.
constexpr std::uint16_t ID2_G2C_ACHIEVEMENT_INFO_UPDATE = 3;
constexpr std::uint16_t ID2_C2G_ACHIEVEMENT_GET_REWARD = 4;
constexpr std::uint16_t ID2_G2C_ACHIEVEMENT_GET_REWARD = 5;
// ID1_CG_WELFARE
constexpr std::uint16_t ID2_C2G_WELFARE_INFO = 1;
// No reply is named after ID2_C2G_WELFARE_INFO; the server's information ids are 2, 5, 8 and 11,
// one for each kind of welfare.
constexpr std::uint16_t ID2_G2C_MONTHCARD_INFO = 2;
constexpr std::uint16_t ID2_C2G_MONTHCARD_GET_REWARD = 3;
constexpr std::uint16_t ID2_G2C_MONTHCARD_GET_REWARD = 4;
constexpr std::uint16_t ID2_G2C_SIGNIN_INFO = 5;
constexpr std::uint16_t ID2_C2G_SIGNIN = 6;
constexpr std::uint16_t ID2_G2C_SIGNIN_RES = 7;
constexpr std::uint16_t ID2_G2C_BENEFIT_INFO = 8;
constexpr std::uint16_t ID2_C2G_BENEFIT_GET = 9;
constexpr std::uint16_t ID2_G2C_BENEFIT_GET = 10;
constexpr std::uint16_t ID2_G2C_GOLDENFINGER_INFO = 11;
constexpr std::uint16_t ID2_C2G_GOLDENFINGER_GET = 12;
constexpr std::uint16_t ID2_G2C_GOLDENFINGER_GET = 13;
// ID1_CW
constexpr std::uint16_t ID2_C2W_LEADERBOARD_REQ = 1;
constexpr std::uint16_t ID2_W2C_LEADERBOARD_RSP = 2;
// ID1_CW_FRIEND
constexpr std::uint16_t ID2_C2W_GET_FRIEND_LIST = 1;
constexpr std::uint16_t ID2_W2C_GET_FRIEND_LIST = 2;
constexpr std::uint16_t ID2_C2W_ADD_FRIEND = 3;
constexpr std::uint16_t ID2_W2C_ADD_FRIEND = 4;
// A server message without a request of its own, apart from the reply in 4; it moves the removal
// pair to 6 and 7.
constexpr std::uint16_t ID2_W2C_ADD_FRIEND_NOTIFY = 5;
constexpr std::uint16_t ID2_C2W_DEL_FRIEND = 6;
constexpr std::uint16_t ID2_W2C_DEL_FRIEND = 7;
// ID1_CW_ROOM
constexpr std::uint16_t ID2_C2W_ROOM_INVITE = 1;
constexpr std::uint16_t ID2_W2C_ROOM_INVITE = 2;
// One letter away from ID2_W2C_ROOM_INVITE, and also sent by the world server: 2 bears the name of
// the request, 3 is a separate message.
constexpr std::uint16_t ID2_W2C_ROOM_INVITED = 3;
