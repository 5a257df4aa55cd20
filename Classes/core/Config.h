#pragma once

#include "common/GameConfig.h"
#include "core/Singleton.h"

// Deployment settings from "Config.txt" and the game rules built into the client. The server
// decides every outcome; these numbers label screens and pre-check requests. The rules are the
// ones the server plays by (common::GameConfig); the client adds reading its resource file.
class Config : public Singleton<Config>, public common::GameConfig {
public:
    void load();
};
