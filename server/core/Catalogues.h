#pragma once

#include "common/AchievementCatalogue.h"
#include "common/ItemCatalogue.h"

namespace server {

// The catalogues the server reads at start, the same files and the same code as the client's.
struct Catalogues {
    common::ItemCatalogue items;
    common::AchievementCatalogue achievements;
};

} // namespace server
