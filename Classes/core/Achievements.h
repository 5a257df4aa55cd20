#pragma once

#include "common/AchievementCatalogue.h"
#include "core/Achievement.h"
#include "core/Singleton.h"
#include "core/UserAchievement.h"

// The client's one achievement catalogue: the server's catalogue code, read from the resource
// file.
class Achievements : public Singleton<Achievements>, public common::AchievementCatalogue {
public:
    void load();
};
