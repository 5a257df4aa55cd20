#pragma once

#include "engine/ui/ScrollView.h"

#include <array>
#include <vector>

// A vertical scroll view that packs tiles on a grid of 8 columns and 80 rows of cells (row 0
// at the top). Items keep their insertion order; every add or removal places them all again,
// each in the first row from the top where its box is free, starting at the longest free run
// of cells in that row. A node is scaled to fit its box and centred in it.
class GridView : public engine::ui::ScrollView {
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 80;

    struct Item {
        engine::RefPtr<engine::Node> node;
        // In cells.
        int width = 0;
        int height = 0;
        int row = 0;
        int col = 0;
    };

    // Full visible width, between the lobby's top bar and bottom bar.
    static engine::RefPtr<GridView> create();

    // False, and the node is not added, when the item does not fit.
    bool add(engine::Node* node, int width, int height);
    bool canAdd(int width, int height) const;
    // Indices past the end do nothing; `to` -1 is the last item.
    void removeAt(int index);
    void removeRange(int from, int to);
    // Leaves the inner size as it was.
    void removeAll();

    const std::vector<Item>& getItems() const { return _items; }
    float getCellWidth() const { return _cellW; }
    float getCellHeight() const { return _cellH; }

private:
    struct Run {
        int start = 0;
        int length = 0;
    };
    using Grid = std::array<std::array<bool, kColumns>, kRows>;

    GridView();
    // The longest run of free cells in the row (the first of equally long ones).
    Run longestFreeRun(int row) const;
    bool isFree(int row, int col, int width, int height) const;
    // The top-left cell of the first place for the item, or false.
    bool findPlace(int width, int height, int& row, int& col) const;
    void occupy(const Item& item);
    void clearGrid();
    int occupiedRows() const;
    void arrange();
    void fitIntoBox(const Item& item, float innerHeight) const;

    float _cellW;
    float _cellH;
    Grid _grid{};
    std::vector<Item> _items;
};
