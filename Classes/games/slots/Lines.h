#pragma once

#include "games/slots/Logic.h"
#include "games/slots/SlotsComponent.h"

#include "engine/2d/ClippingNode.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Node.h"

#include <array>
#include <tuple>
#include <vector>

// The nine line pictures and a frame per cell. While choosing, it shows the chosen lines;
// after a win it shows all winning lines together, then each in turn with its cells framed in
// the line's colour, round and round until reset. The line pictures run through an inverted
// clip whose stencil is the visible cell masks, so a framed cell is not crossed by its line.
class SlotsComponent::Lines : public engine::Node {
public:
    static constexpr float kAllLinesSeconds = 2.0f;
    static constexpr float kLineSeconds = 2.0f;
    static constexpr float kGapSeconds = 0.1f;
    static constexpr float kMaskAlphaThreshold = 0.05f;
    static constexpr const char* kLinePicture = "GUI/Slots/line%d.png";
    static constexpr const char* kMaskPicture = "GUI/Slots/lineFrameMask.png";
    static constexpr const char* kFramePicture = "GUI/Slots/lineFrame.png";
    static constexpr const char* kHighlightPicture = "GUI/Slots/lineFrameHighlight.png";

    // Run length, symbol, line number.
    using WinEntry = std::tuple<int, int, int>;

    // The colour a line tints its cell frames with: each channel of the line's stored colour
    // masked with 0xEE.
    static engine::Color3B appliedColor(int lineNo);

    static engine::RefPtr<Lines> create();

    // The first n lines (1..9), as help while choosing how many to play.
    void showLines(int n);
    void showLine(int lineNo);
    void hideAllLines();
    void resetLines();
    void showWinAnim(const Logic::Wins& wins);
    // Shows entry `index` of the win list (the first when out of range).
    void showWinLine(int index);

    bool isShowing() const { return _showing; }
    const std::vector<WinEntry>& getWinList() const { return _winList; }
    engine::Sprite* linePicture(int lineNo) const { return _lines[lineNo - 1]; }
    engine::Sprite* cellFrame(int cell) const { return _frames[cell]; }
    engine::Sprite* cellMask(int cell) const { return _masks[cell]; }

protected:
    Lines() = default;
    bool init();

private:
    static const unsigned kStoredColors[kLines];

    static bool validWins(const Logic::Wins& wins);
    void hideFrames();
    void startLineCycle();
    void hideAll();
    void playLineSound(const WinEntry& entry);

    std::array<engine::Sprite*, kLines> _lines{};
    std::array<engine::Sprite*, kCells> _masks{};
    std::array<engine::Sprite*, kCells> _frames{};
    std::vector<engine::Color3B> _colors;
    std::vector<WinEntry> _winList;
    int _current = 0;
    bool _showing = false;
};
