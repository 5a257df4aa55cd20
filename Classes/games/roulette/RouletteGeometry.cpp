/*
 * Turns the table's interface file into hit areas and answers two opposite questions: which bet a
 * chip's rectangle makes, and where the chip of a given bet is drawn. loadInfoFromFile has to run
 * first, because the lookups read only what it has filled in. Bets travel as bit masks, and in
 * both directions the fixed combinations are tried before the zeros and the zeros before the
 * numbers.
 */
#include "games/roulette/RouletteGeometry.h"

#include "engine/io/PlistReader.h"

#include <cstdio>

namespace {

engine::Vec2 centreOf(const engine::Rect& rect) { return {rect.getMidX(), rect.getMidY()}; }

// The file keeps an area as its left side measured from the right edge and its top edge.
RouletteGeometry::Areas readAreas(const engine::ValueMap& info, const char* key, float width) {
    RouletteGeometry::Areas areas;
    const auto found = info.find(key);
    if (found == info.end())
        return areas;
    // Entry names are hexadecimal masks, and a name that does not parse is skipped. With a width
    // of 1000, a stored origin of (300, 200) and a size of 60 by 50 become the area from (700,
    // 150) to (760, 200).
    for (const auto& [name, value] : found->second.asValueMap()) {
        unsigned long long mask = 0;
        if (std::sscanf(name.c_str(), "%llx", &mask) != 1)
            continue;
        const engine::Rect stored = engine::PlistReader::rectFromString(value.asString());
        areas[static_cast<std::int64_t>(mask)] = engine::Rect(
            width - stored.origin.x, stored.origin.y - stored.size.height, stored.size.width, stored.size.height);
    }
    return areas;
}

} // namespace

bool RouletteGeometry::loadInfoFromFile(float visibleWidth, const std::string& file) {
    _width = visibleWidth;
    const engine::ValueMap info = engine::PlistReader::readFile(file);
    _zeros = readAreas(info, "betZeroToRectMap", visibleWidth);
    _numbers = readAreas(info, "betNumToRectMap", visibleWidth);
    _combinations = readAreas(info, "betCombToRectMap", visibleWidth);
    _points.clear();
    if (const auto points = info.find("posMap"); points != info.end()) {
        for (const auto& [name, value] : points->second.asValueMap())
            _points[name] = engine::PlistReader::pointFromString(value.asString());
    }
    _angles.clear();
    if (const auto angles = info.find("angleMap"); angles != info.end()) {
        for (const auto& [name, value] : angles->second.asValueMap()) {
            int number = 0;
            if (std::sscanf(name.c_str(), "%d", &number) == 1)
                _angles[number] = value.asFloat();
        }
    }
    for (int seat = 0; seat < kSeats; ++seat) {
        if (!seatPosition(seat))
            return false;
    }
    return true;
}

std::int64_t RouletteGeometry::betCombOfRect(const engine::Rect& chip) const {
    const engine::Vec2 centre = centreOf(chip);
    for (const auto& [mask, area] : _combinations) {
        if (area.containsPoint(centre))
            return mask;
    }
    // A touched zero ends the search: a chip across both gives 1 | 2 = 3, even where it also
    // overlaps number areas.
    std::int64_t mask = 0;
    for (const auto& [zero, area] : _zeros) {
        if (area.intersectsRect(chip))
            mask |= zero;
    }
    if (mask != 0)
        return mask;
    // The bits add up, so a chip on the corner of four numbers yields a mask of four bits.
    for (const auto& [number, area] : _numbers) {
        if (area.intersectsRect(chip))
            mask |= number;
    }
    return mask;
}

engine::Vec2 RouletteGeometry::meanCentre(const Areas& areas, std::int64_t mask, bool& found) {
    // Averages the centres of the areas that share a bit with the mask: (100, 50) and (140, 50)
    // give (120, 50). With no match `found` is false and the division by zero is skipped.
    engine::Vec2 sum;
    int count = 0;
    for (const auto& [bits, area] : areas) {
        if ((bits & mask) == 0)
            continue;
        sum = sum + centreOf(area);
        ++count;
    }
    found = count > 0;
    return found ? sum / static_cast<float>(count) : sum;
}

engine::Vec2 RouletteGeometry::centerPositionOfBetComb(std::int64_t mask) const {
    if (const auto own = _combinations.find(mask); own != _combinations.end())
        return centreOf(own->second);
    bool found = false;
    const engine::Vec2 zeros = meanCentre(_zeros, mask, found);
    if (found)
        return zeros;
    return meanCentre(_numbers, mask, found);
}

engine::Vec2 RouletteGeometry::labelPosition(const std::string& name) const {
    const auto found = _points.find("text_" + name);
    if (found == _points.end())
        return {_width, 0};
    return {_width - found->second.x, found->second.y};
}

std::optional<engine::Vec2> RouletteGeometry::seatPosition(int index) const {
    const auto found = _points.find("playerFrame" + std::to_string(index));
    if (found == _points.end())
        return std::nullopt;
    // Returned as stored, not measured from the right edge as the label points are.
    return found->second;
}
