#pragma once

#include "engine/base/Layer.h"

// The lobby's leaderboards panel.
class LobbyLeaderBoard : public engine::Layer {
public:
    static engine::RefPtr<LobbyLeaderBoard> create();

private:
    LobbyLeaderBoard() = default;
};
