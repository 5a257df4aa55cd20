#pragma once

#include "common/ItemCatalogue.h"
#include "core/Item.h"
#include "core/Singleton.h"

// The client's one gift catalogue: the server's catalogue code, read from the resource file.
class Items : public Singleton<Items>, public common::ItemCatalogue {
public:
    void load();
};
