#pragma once

#include "common/Item.h"

#include <cstdint>
#include <map>
#include <string>

namespace common {

// The gift catalogue, from the tab-separated "Items.txt" (header row first).
class ItemCatalogue {
public:
    // A text without any row after the header keeps the catalogue as it was.
    void loadFromText(const std::string& text);

    bool getItem(std::int32_t id, Item& out) const;
    // In ascending id, the order in which the gift shop lists them.
    const std::map<std::int32_t, Item>& items() const { return _items; }

private:
    void addRow(const std::string& line);

    std::map<std::int32_t, Item> _items;
};

} // namespace common
