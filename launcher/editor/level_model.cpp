// The level model's tools and the one kind of undo step they all make: a list of cells changed.
#include "level_model.h"

#include <QUndoCommand>

#include <algorithm>
#include <utility>

// Keeps a level as three layers of codes plus the tail bytes of its file, and changes it through
// undoable steps. The tools only read the cells and list what each was and will be, with a brush
// keeping the codes it does not set. push() hands the list to the history, whose push calls
// CellsChange::redo(); that is what writes the cells and tells the window. clear() and open()
// replace the level directly and empty the history, since old steps would not fit the new cells.
Cell Brush::appliedTo(Cell cell) const {
    return {wall.value_or(cell.wall), item.value_or(cell.item), attribute.value_or(cell.attribute)};
}

Brush wholeCell(Cell cell) {
    return {cell.wall, cell.item, cell.attribute};
}

namespace {

constexpr int strokeStep = 1; // the undo steps of paint strokes merge while their stroke is the same

bool inside(int column, int row) {
    return column >= 0 && column < mapColumns && row >= 0 && row < mapRows;
}

} // namespace

// One step of the history: cells from their old codes to their new ones. A step of a stroke takes in the
// next cell of the same stroke.
class CellsChange : public QUndoCommand {
  public:
    CellsChange(LevelModel& model, std::vector<LevelModel::CellChange> changes, int stroke)
        : model_(model), changes_(std::move(changes)), stroke_(stroke) {}

    // Also does the change the first time, when the step is pushed. Listeners are told once for
    // the step, not for each cell.
    void redo() override {
        for (const LevelModel::CellChange& change : changes_)
            model_.setCell(change.cell, change.after);
        model_.tellChanged();
    }
    // Backwards, because a merged stroke may hold a cell twice: after 0 to 5 and then 5 to 7,
    // going forwards would leave 5 instead of 0.
    void undo() override {
        for (auto change = changes_.rbegin(); change != changes_.rend(); ++change)
            model_.setCell(change->cell, change->before);
        model_.tellChanged();
    }
    // Qt does not try to merge steps whose id is -1.
    int id() const override { return stroke_ >= 0 ? strokeStep : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        // Qt calls this only for steps with the same id, and strokeStep is used by this class
        // alone, so the cast holds.
        const auto* next = static_cast<const CellsChange*>(other);
        if (next->stroke_ != stroke_)
            return false;
        changes_.insert(changes_.end(), next->changes_.begin(), next->changes_.end());
        return true;
    }

  private:
    LevelModel& model_;
    std::vector<LevelModel::CellChange> changes_;
    int stroke_; // -1 for a step that takes in no other
};

LevelModel::LevelModel() = default;

// Does not test the range; callers must pass a cell on the map. With 32 columns, column 5 of row 2
// is cell 69.
Cell LevelModel::cellAt(int column, int row) const {
    const int cell = row * mapColumns + column;
    return {layers_.wall[cell], layers_.item[cell], layers_.attribute[cell]};
}

void LevelModel::setCell(int cell, Cell value) {
    layers_.wall[cell] = value.wall;
    layers_.item[cell] = value.item;
    layers_.attribute[cell] = value.attribute;
}

void LevelModel::tellChanged() const {
    if (changed)
        changed();
}

void LevelModel::clear() {
    history_.clear();
    layers_ = MapLayers{};
    tail_.clear();
    tellChanged();
}

bool LevelModel::open(const std::string& bytes) {
    // Read into a local first, so a file that is refused leaves the level and its history alone.
    MapLayers read{};
    if (!readMapLayers(bytes, read))
        return false;
    history_.clear();
    layers_ = read;
    // Bytes past the layers are kept so that fileBytes() can write them back. The size test
    // matters because substr() throws when it starts past the end.
    tail_ = bytes.size() > size_t{mapFileBytes} ? bytes.substr(mapFileBytes) : std::string();
    tellChanged();
    return true;
}

std::string LevelModel::fileBytes() const {
    return mapFileOf(layers_, tail_);
}

void LevelModel::push(std::vector<CellChange> changes, int stroke) {
    // Cells that stay the same are dropped. An empty step would still mark the level as modified
    // and throw away the steps that could be redone.
    changes.erase(std::remove_if(changes.begin(), changes.end(),
                                 [](const CellChange& change) { return change.before == change.after; }),
                  changes.end());
    if (!changes.empty())
        history_.push(new CellsChange(*this, std::move(changes), stroke));
}

void LevelModel::paint(int column, int row, const Brush& brush, int stroke) {
    if (!inside(column, row))
        return;
    const Cell before = cellAt(column, row);
    push({{row * mapColumns + column, before, brush.appliedTo(before)}}, stroke);
}

void LevelModel::rectangle(int column1, int row1, int column2, int row2, const Brush& brush) {
    std::vector<CellChange> changes;
    // The corners may come in any order and lie off the map: (5, 3) and (-2, 1) give rows 1 to 3
    // and columns 0 to 5, 18 cells.
    for (int row = std::max(0, std::min(row1, row2)); row <= std::min(mapRows - 1, std::max(row1, row2));
         ++row)
        for (int column = std::max(0, std::min(column1, column2));
             column <= std::min(mapColumns - 1, std::max(column1, column2)); ++column) {
            const Cell before = cellAt(column, row);
            changes.push_back({row * mapColumns + column, before, brush.appliedTo(before)});
        }
    push(std::move(changes), -1);
}

void LevelModel::fill(int column, int row, const Brush& brush) {
    if (!inside(column, row))
        return;
    const Cell start = cellAt(column, row);
    std::vector<bool> seen(mapCells);
    std::vector<int> waiting = {row * mapColumns + column};
    // Cells are marked when they are queued, not when taken out, so none is listed twice.
    seen[waiting.front()] = true;
    std::vector<CellChange> changes;
    while (!waiting.empty()) {
        const int cell = waiting.back();
        waiting.pop_back();
        changes.push_back({cell, start, brush.appliedTo(start)});
        const int x = cell % mapColumns;
        const int y = cell / mapColumns;
        const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& [nx, ny] : neighbours) {
            const int next = ny * mapColumns + nx;
            // inside() must come first: right of column 31 the index would be the first cell of
            // the next row. The cells are not written until push(), so the comparison sees the old
            // level throughout.
            if (inside(nx, ny) && !seen[next] && cellAt(nx, ny) == start) {
                seen[next] = true;
                waiting.push_back(next);
            }
        }
    }
    push(std::move(changes), -1);
}

void LevelModel::mirror() {
    std::vector<CellChange> changes;
    // Each cell takes the codes of its opposite, column 0 those of column 31. All are read before
    // any is written, and a symmetric level makes no step.
    for (int row = 0; row < mapRows; ++row)
        for (int column = 0; column < mapColumns; ++column)
            changes.push_back(
                {row * mapColumns + column, cellAt(column, row), cellAt(mapColumns - 1 - column, row)});
    push(std::move(changes), -1);
}
