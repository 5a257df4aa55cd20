#include "lobby/LobbyFriend.h"

engine::RefPtr<LobbyFriend> LobbyFriend::create() { return engine::RefPtr<LobbyFriend>(new LobbyFriend()); }
