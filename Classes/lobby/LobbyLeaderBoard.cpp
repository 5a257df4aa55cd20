#include "lobby/LobbyLeaderBoard.h"

engine::RefPtr<LobbyLeaderBoard> LobbyLeaderBoard::create() {
    return engine::RefPtr<LobbyLeaderBoard>(new LobbyLeaderBoard());
}
