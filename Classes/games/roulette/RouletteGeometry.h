#pragma once

#include "engine/base/Types.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// Where the bets lie on the roulette table picture, read from its interface file: the areas of
// the zeros, of the 36 numbers and of the fixed combinations (outside bets, rows, pairs of rows,
// the five numbers), the points of the area labels and the seats, and the angle of every pocket
// on the wheel picture. Areas are kept in the visible area's coordinates, measured from its
// right edge, because the table picture stands at the bottom-right corner of any screen.
class RouletteGeometry {
public:
    static constexpr const char* kInfoFile = "GUI/Roulette/RouletteInterfaceInfo.plist";
    static constexpr int kSeats = 5;

    using Areas = std::map<std::int64_t, engine::Rect>;

    // False when the file lacks a seat point; what it has is read all the same.
    bool loadInfoFromFile(float visibleWidth, const std::string& file = kInfoFile);

    // The mask of the bet a chip covering `chip` makes: the fixed combination under its
    // centre, else every zero it touches, else every number it touches; 0 for none.
    std::int64_t betCombOfRect(const engine::Rect& chip) const;
    // Where a chip for `mask` is drawn before its jitter: the centre of its own area, else the
    // mean centre of the zeros it covers, else of the numbers it covers.
    engine::Vec2 centerPositionOfBetComb(std::int64_t mask) const;

    // The area label of `name` ("red", "1st", ...); the bottom-right corner when it has none.
    engine::Vec2 labelPosition(const std::string& name) const;
    std::optional<engine::Vec2> seatPosition(int index) const;

    const Areas& zeroAreas() const { return _zeros; }
    const Areas& numberAreas() const { return _numbers; }
    const Areas& combinationAreas() const { return _combinations; }
    const std::map<int, float>& angleMap() const { return _angles; }

private:
    static engine::Vec2 meanCentre(const Areas& areas, std::int64_t mask, bool& found);

    float _width = 0;
    Areas _zeros;
    Areas _numbers;
    Areas _combinations;
    std::map<std::string, engine::Vec2> _points;
    std::map<int, float> _angles;
};
