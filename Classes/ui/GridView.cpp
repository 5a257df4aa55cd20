/*
 * Packs nodes of different cell sizes into a scrolling grid. The item list is the source of truth
 * and the occupancy grid is derived from it: arrange empties the grid, places the items in list
 * order, sets the inner height and then positions the nodes. canAdd reads the grid left by the
 * last change, so whatever alters the list must also bring the grid up to date.
 */
#include "ui/GridView.h"

#include "engine/base/Director.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMargin = 2;

} // namespace

engine::RefPtr<GridView> GridView::create() { return engine::RefPtr<GridView>(new GridView()); }

GridView::GridView() {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // The 4 units are a margin of 2 on both sides. A visible width of 1004 gives cells 125 wide
    // and 100 high.
    _cellW = (visible.width - 4) * 0.125f;
    _cellH = _cellW / 1.25f;
    setPosition(0, std::floor(visible.height * 0.17916666f));
    setContentSize({std::floor(visible.width), std::floor(visible.height * 0.65f)});
    setTouchEnabled(true);
    setBounceEnabled(true);
    setDirection(Direction::VERTICAL);
}

// ---- adding and removing ----

bool GridView::add(engine::Node* node, int width, int height) {
    if (!node || !canAdd(width, height))
        return false;
    _items.push_back({engine::RefPtr<engine::Node>(node), width, height});
    addChild(node);
    arrange();
    return true;
}

bool GridView::canAdd(int width, int height) const {
    // The lower bounds matter because findPlace would accept a width or height of 0, which needs
    // no free cell.
    if (width < 1 || width > kColumns || height < 1 || height > kRows)
        return false;
    int row = 0;
    int col = 0;
    return findPlace(width, height, row, col);
}

void GridView::removeAt(int index) {
    if (index < 0 || index >= static_cast<int>(_items.size()))
        return;
    // The child goes first: after the erase, the same index would name the next item or none.
    removeChild(_items[index].node);
    _items.erase(_items.begin() + index);
    arrange();
}

// A `to` past the end is clipped. With six items, 4 to 9 removes items 4 and 5, and 2 to -1
// removes items 2 to 5.
void GridView::removeRange(int from, int to) {
    const int last = static_cast<int>(_items.size()) - 1;
    if (from < 0 || from > last)
        return;
    to = to == -1 ? last : std::min(to, last);
    if (to < from)
        return;
    for (int i = from; i <= to; ++i)
        removeChild(_items[i].node);
    _items.erase(_items.begin() + from, _items.begin() + to + 1);
    arrange();
}

void GridView::removeAll() {
    // arrange is not called here, so the grid is emptied by hand; otherwise canAdd would still see
    // the old cells as taken.
    clearGrid();
    removeAllChildren();
    _items.clear();
}

// ---- placement ----

GridView::Run GridView::longestFreeRun(int row) const {
    Run best;
    Run current;
    for (int col = 0; col < kColumns; ++col) {
        if (_grid[row][col]) {
            current = {col + 1, 0};
            continue;
        }
        // The strict comparison keeps the first of equally long runs. With only column 3 taken,
        // the runs are 0 to 2 and 4 to 7, and the result starts at 4 with length 4.
        if (++current.length > best.length)
            best = current;
    }
    return best;
}

// Does no bounds check; findPlace passes only boxes that lie inside the grid.
bool GridView::isFree(int row, int col, int width, int height) const {
    for (int r = row; r < row + height; ++r) {
        for (int c = col; c < col + width; ++c) {
            if (_grid[r][c])
                return false;
        }
    }
    return true;
}

// Tries one spot per row, the start of its longest run. If the box is blocked further down there,
// the search moves to the next row, even if another spot in this row would do.
bool GridView::findPlace(int width, int height, int& row, int& col) const {
    for (int r = 0; r + height <= kRows; ++r) {
        const Run run = longestFreeRun(r);
        // The whole box, not only its first row: a wider item placed lower down may already
        // hold cells of the rows below.
        if (run.length >= width && isFree(r, run.start, width, height)) {
            row = r;
            col = run.start;
            return true;
        }
    }
    return false;
}

void GridView::occupy(const Item& item) {
    for (int r = item.row; r < item.row + item.height; ++r) {
        for (int c = item.col; c < item.col + item.width; ++c)
            _grid[r][c] = true;
    }
}

void GridView::clearGrid() {
    for (auto& row : _grid)
        row.fill(false);
}

int GridView::occupiedRows() const {
    return static_cast<int>(std::count_if(_grid.begin(), _grid.end(), [](const auto& row) {
        return std::find(row.begin(), row.end(), true) != row.end();
    }));
}

void GridView::arrange() {
    clearGrid();
    for (Item& item : _items) {
        // Only near the last row can an item find no place any more; it keeps its last one.
        if (findPlace(item.width, item.height, item.row, item.col))
            occupy(item);
    }
    // The height has to be known before any node is placed, because positions are measured from
    // the bottom and shift with it. Seven occupied rows of 100 need 704; a smaller result is
    // raised to the view's own height.
    const float innerHeight = std::max(getContentSize().height, occupiedRows() * _cellH + 4);
    setInnerContainerSize({getContentSize().width, innerHeight});
    for (const Item& item : _items)
        fitIntoBox(item, innerHeight);
}

void GridView::fitIntoBox(const Item& item, float innerHeight) const {
    engine::Node& node = *item.node;
    const float boxW = item.width * _cellW;
    const float boxH = item.height * _cellH;
    node.setAnchorPoint({0, 0});
    float x = item.col * _cellW + kMargin;
    // Row 0 is at the top while y grows upwards. With an inner height of 704 and cells 100 high,
    // an item two cells high in row 0 gets y = 704 - 200 - 2 = 502.
    float y = innerHeight - (item.row + item.height) * _cellH - kMargin;
    const engine::Size size = node.getContentSize();
    if (size.width <= 0 || size.height <= 0) {
        node.setPosition(x, y);
        return;
    }
    const float scaleW = boxW / size.width;
    const float scaleH = boxH / size.height;
    // The smaller factor keeps the proportions and leaves spare room on one axis only. A 100 by
    // 100 node in a 250 by 200 box gets scale 2, and x moves by (250 - 200) / 2 = 25.
    const float scale = std::min(scaleW, scaleH);
    node.setScale(scale);
    if (scaleH < scaleW)
        x += (boxW - size.width * scale) / 2;
    else
        y += (boxH - size.height * scale) / 2;
    node.setPosition(x, y);
}
