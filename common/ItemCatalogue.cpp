/*
 * Loads gifts from text into a map by id and hands out copies of single items. loadFromText
 * replaces the old contents row by row through addRow, and getItem reads the result.
 */
#include "common/ItemCatalogue.h"

#include "common/TextUtil.h"

#include <vector>

namespace common {

namespace {

constexpr std::size_t kItemCells = 8;

} // namespace

void ItemCatalogue::loadFromText(const std::string& text) {
    std::vector<std::string> lines;
    TextUtil::splitString(text, "\r\n", lines);
    if (lines.size() < 2)
        return;
    _items.clear();
    for (std::size_t i = 1; i < lines.size(); ++i)
        addRow(lines[i]);
}

void ItemCatalogue::addRow(const std::string& line) {
    std::vector<std::string> cells;
    TextUtil::splitString(line, "\t", cells);
    // A short row is dropped without stopping the load; cells past the eighth are ignored.
    if (cells.size() < kItemCells)
        return;
    Item item;
    item.id = TextUtil::toInt32(cells[0]);
    item.text1 = cells[1];
    item.picture = cells[2];
    item.text2 = cells[3];
    item.chipPrice = TextUtil::toInt64(cells[4]);
    item.goldPrice = TextUtil::toInt32(cells[5]);
    item.value6 = TextUtil::toInt32(cells[6]);
    item.duration = TextUtil::toInt32(cells[7]);
    // A repeated id keeps the later row.
    _items[item.id] = item;
}

// Leaves out untouched when the id is unknown.
bool ItemCatalogue::getItem(std::int32_t id, Item& out) const {
    const auto found = _items.find(id);
    if (found == _items.end())
        return false;
    out = found->second;
    return true;
}

} // namespace common
