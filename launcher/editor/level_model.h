// The level being edited: its three layers, the tools that change them, and every change one step of an
// undo history.
#pragma once

#include "files/map_file.h"

#include <QUndoStack>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One cell's codes in the three layers.
struct Cell {
    uint16_t wall = 0;
    uint16_t item = 0;
    uint16_t attribute = 0;
    bool operator==(const Cell& other) const {
        return wall == other.wall && item == other.item && attribute == other.attribute;
    }
    bool operator!=(const Cell& other) const { return !(*this == other); }
};

// What a tool puts into a cell: a new code for each layer it names; the layers it leaves out stay.
struct Brush {
    std::optional<uint16_t> wall;
    std::optional<uint16_t> item;
    std::optional<uint16_t> attribute;
    Cell appliedTo(Cell cell) const;
};

// The brush that sets a whole cell to `cell`; the eraser is the one of an empty cell.
Brush wholeCell(Cell cell);

class LevelModel {
  public:
    LevelModel();

    Cell cellAt(int column, int row) const;
    const MapLayers& layers() const { return layers_; }
    // Every change, undone and redone through it; clean where the level was last opened or saved.
    QUndoStack& history() { return history_; }
    // Called after any cell has changed, by a tool, an undo or a redo.
    std::function<void()> changed;

    // An empty level, with no history.
    void clear();
    // The level of a map file's bytes, with no history; false, and the level as it was, when the bytes are
    // too few for a level. A short file fills its layers as far as it reaches, the rest empty; bytes past
    // the layers are kept and written back on saving.
    bool open(const std::string& bytes);
    // The map file of the level as it stands, and what the file opened held past its layers.
    std::string fileBytes() const;
    const std::string& tail() const { return tail_; }

    // The tools. Each change is one step of the history; one that changes no cell adds none. Cells outside
    // the grid are left out.
    // Paints one cell; the cells of one stroke (the same `stroke` number, one after the other) are one step.
    void paint(int column, int row, const Brush& brush, int stroke);
    // Paints every cell of the rectangle between two corner cells, given in any order.
    void rectangle(int column1, int row1, int column2, int row2, const Brush& brush);
    // Paints the cell and every cell joined to it, side by side, through cells the same as it in all three
    // layers.
    void fill(int column, int row, const Brush& brush);
    // Turns the level round its middle, left for right: column c and column 31 - c change places.
    void mirror();

  private:
    friend class CellsChange;
    struct CellChange {
        int cell;
        Cell before;
        Cell after;
    };
    void push(std::vector<CellChange> changes, int stroke);
    void setCell(int cell, Cell value);
    void tellChanged() const;

    MapLayers layers_{};
    std::string tail_;
    QUndoStack history_;
};
