#pragma once

#include "engine/base/Layer.h"

// The lobby's friends panel.
class LobbyFriend : public engine::Layer {
public:
    static engine::RefPtr<LobbyFriend> create();

private:
    LobbyFriend() = default;
};
