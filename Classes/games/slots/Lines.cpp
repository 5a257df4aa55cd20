/*
 * Builds the line pictures, cell masks and cell frames once, hidden, and from then on only
 * switches their visibility. A win passes through validWins into _winList, all its lines are shown
 * together, and a delayed call then starts a repeating action that steps _current through the
 * list. Each step lights one line, frames the cells of its run and plays a sound chosen by the pay
 * table. The _showing flag marks that there is something to clear: resetLines does nothing without
 * it, and otherwise stops the actions, hides everything and empties the list.
 */
#include "games/slots/Lines.h"

#include "games/slots/PayTable.h"
#include "games/slots/Sound.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"

#include <cstdio>

using Lines = SlotsComponent::Lines;
using engine::Sprite;

const unsigned Lines::kStoredColors[kLines] = {0x2897E5, 0xDD1616, 0x35E23D, 0xE3F51F, 0xF68B00,
                                               0x8B08D6, 0x1F39D9, 0xEB72B4, 0x72ABEB};

engine::Color3B Lines::appliedColor(int lineNo) {
    if (lineNo < 1 || lineNo > kLines)
        return engine::Color3B::white();
    // Line numbers start at 1 and the table at 0, hence the range check above and the subtraction
    // here.
    const unsigned stored = kStoredColors[lineNo - 1];
    const auto channel = [stored](int shift) { return static_cast<std::uint8_t>((stored >> shift) & 0xEE); };
    return {channel(16), channel(8), channel(0)};
}

engine::RefPtr<Lines> Lines::create() {
    engine::RefPtr<Lines> lines(new Lines());
    if (!lines->init())
        return nullptr;
    return lines;
}

bool Lines::init() {
    auto stencil = engine::Node::create();
    auto clip = engine::ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(kMaskAlphaThreshold);
    addChild(clip);
    for (int lineNo = 1; lineNo <= kLines; ++lineNo) {
        char picture[32];
        std::snprintf(picture, sizeof picture, kLinePicture, lineNo);
        auto line = Sprite::create(picture);
        line->setVisible(false);
        clip->addChild(line);
        // The arrays hold plain pointers; the sprites live as children of the clip, the stencil
        // and this node.
        _lines[lineNo - 1] = line.get();
    }
    for (int cell = 0; cell < kCells; ++cell) {
        auto mask = Sprite::create(kMaskPicture);
        mask->setPosition(cellPosition(cell));
        mask->setVisible(false);
        stencil->addChild(mask);
        _masks[cell] = mask.get();

        auto frame = Sprite::create(kFramePicture);
        frame->setPosition(cellPosition(cell));
        frame->setVisible(false);
        auto highlight = Sprite::create(kHighlightPicture);
        const engine::Size size = frame->getContentSize();
        // A child is placed in its parent's own coordinates, so half the frame's size centres the
        // highlight on it.
        highlight->setPosition(size.width / 2, size.height / 2);
        frame->addChild(highlight);
        addChild(frame);
        _frames[cell] = frame.get();
    }
    for (int lineNo = 1; lineNo <= kLines; ++lineNo)
        _colors.push_back(appliedColor(lineNo));
    return true;
}

void Lines::hideAllLines() {
    for (Sprite* line : _lines)
        line->setVisible(false);
}

void Lines::hideFrames() {
    for (int cell = 0; cell < kCells; ++cell) {
        _frames[cell]->setVisible(false);
        _masks[cell]->setVisible(false);
    }
}

void Lines::showLines(int n) {
    if (n < 1 || n > static_cast<int>(_lines.size()))
        return;
    _showing = true;
    hideAllLines();
    for (int lineNo = 1; lineNo <= n; ++lineNo)
        _lines[lineNo - 1]->setVisible(true);
}

void Lines::showLine(int lineNo) {
    _showing = true;
    if (lineNo >= 1 && lineNo <= kLines)
        _lines[lineNo - 1]->setVisible(true);
}

void Lines::resetLines() {
    // The pauses between lines leave _showing set, so a reset that falls into a pause still gets
    // through to stop the cycle.
    if (!_showing)
        return;
    stopAllActions();
    hideAllLines();
    hideFrames();
    _winList.clear();
    _showing = false;
}

bool Lines::validWins(const Logic::Wins& wins) {
    for (const auto& [lineNo, win] : wins) {
        const auto& [symbol, count] = win;
        // One bad entry rejects the whole map. Two is the shortest run that Logic can report, and
        // the upper bound keeps showWinLine within the cells of a line.
        if (lineNo < 1 || lineNo > kLines || !isSymbol(symbol) || count < 2 || count > kColumns)
            return false;
    }
    return !wins.empty();
}

void Lines::showWinAnim(const Logic::Wins& wins) {
    // An invalid or empty map returns before the reset, so whatever is on display stays.
    if (!validWins(wins))
        return;
    // Stops the cycle of an earlier win and empties its list; otherwise two cycles would run over
    // a mixed list. It also clears _showing, which is why the flag is set after it.
    resetLines();
    _showing = true;
    // The map is ordered by line number, which is the order the lines are shown in.
    for (const auto& [lineNo, win] : wins) {
        // The entry puts the run length before the symbol, the reverse of the pair in the map.
        _winList.emplace_back(win.second, win.first, lineNo);
        showLine(lineNo);
    }
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kAllLinesSeconds), engine::CallFunc::create([this] { hideAll(); }),
         engine::DelayTime::create(kGapSeconds), engine::CallFunc::create([this] { startLineCycle(); })}));
}

// One repeating action for the whole cycle, so that its timing does not drift by a frame per line.
void Lines::startLineCycle() {
    // The first line is lit at once, so the repeated step begins with the wait and ends by
    // lighting the next line. With three wins a full round takes 3 * (2.0 + 0.1) = 6.3 seconds.
    showWinLine(0);
    auto step = engine::Sequence::create(
        {engine::DelayTime::create(kLineSeconds), engine::CallFunc::create([this] { hideAll(); }),
         engine::DelayTime::create(kGapSeconds), engine::CallFunc::create([this] { showWinLine(_current + 1); })});
    runAction(engine::RepeatForever::create(step));
}

void Lines::hideAll() {
    hideAllLines();
    hideFrames();
}

void Lines::showWinLine(int index) {
    if (_winList.empty())
        return;
    // This is also what wraps the cycle: after entry 2 of three the step asks for 3, which is out
    // of range and becomes 0.
    _current = index >= 0 && index < static_cast<int>(_winList.size()) ? index : 0;
    const WinEntry& entry = _winList[_current];
    const auto [count, symbol, lineNo] = entry;
    showLine(lineNo);
    std::vector<int> cells;
    Logic::getLineInfo(lineNo, cells);
    // Only the cells of the run are framed, counted from the first cell of the line, not the whole
    // line.
    for (int i = 0; i < count; ++i) {
        _frames[cells[i]]->setVisible(true);
        _frames[cells[i]]->setColor(_colors[lineNo - 1]);
        _masks[cells[i]]->setVisible(true);
    }
    playLineSound(entry);
}

void Lines::playLineSound(const WinEntry& entry) {
    static const char* const kSounds[] = {nullptr, Sound::Sound_Name_Line1, Sound::Sound_Name_Line2,
                                          Sound::Sound_Name_Line3};
    const int type = PayTable::getWinType(std::get<1>(entry), std::get<0>(entry));
    // Type 0, a line without pay, has a null name in the table and must not reach playSound.
    if (type >= 1 && type <= 3)
        Sound::getInstance().playSound(kSounds[type]);
}
