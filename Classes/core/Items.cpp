#include "core/Items.h"

#include "core/Utility.h"
#include "engine/io/FileUtils.h"

#include <vector>

namespace {

constexpr std::size_t kItemCells = 8;

} // namespace

void Items::load() { loadFromText(engine::FileUtils::getInstance().getStringFromFile("Items.txt")); }

void Items::loadFromText(const std::string& text) {
    std::vector<std::string> lines;
    Utility::splitString(text, "\r\n", lines);
    if (lines.size() < 2)
        return;
    _items.clear();
    for (std::size_t i = 1; i < lines.size(); ++i)
        addRow(lines[i]);
}

void Items::addRow(const std::string& line) {
    std::vector<std::string> cells;
    Utility::splitString(line, "\t", cells);
    if (cells.size() < kItemCells)
        return;
    Item item;
    item.id = Utility::toInt32(cells[0]);
    item.text1 = cells[1];
    item.picture = cells[2];
    item.text2 = cells[3];
    item.chipPrice = Utility::toInt64(cells[4]);
    item.goldPrice = Utility::toInt32(cells[5]);
    item.value6 = Utility::toInt32(cells[6]);
    item.duration = Utility::toInt32(cells[7]);
    _items[item.id] = item;
}

bool Items::getItem(std::int32_t id, Item& out) const {
    const auto found = _items.find(id);
    if (found == _items.end())
        return false;
    out = found->second;
    return true;
}
