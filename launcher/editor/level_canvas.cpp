// Drawing the level and taking the tools' clicks, drags and keys.
#include "level_canvas.h"

#include "map/tilemap.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>

namespace {

// Draws the level in units of 20 to a cell, scaled by a whole zoom and centred in the widget, and
// turns mouse and key input into cells for the tools. A mouse press goes through begin, then drag
// for each new cell, then finish; the keys call begin directly, except for the rectangle, whose
// first corner waits between two presses. Edits go straight to the model, and painting reads the
// cells back from it, so the canvas itself holds just the cursor, the stroke, the overlays and the
// animation phase.
constexpr int cellPixels = 20;
constexpr int levelWidth = mapColumns * cellPixels;
constexpr int levelHeight = mapRows * cellPixels;
// Ten frames at 60 a second last 166.7 ms, rounded to whole milliseconds.
constexpr int animationMs = 167;

bool animates(uint16_t attribute) {
    return attribute == attrHazard || attribute == attrAnimated;
}

// Both ends of the range count as sources.
bool isSource(uint16_t attribute) {
    return attribute >= attrFirstSource && attribute <= attrLastSource;
}

} // namespace

// The model and the sheets are kept by reference and must outlive the canvas.
LevelCanvas::LevelCanvas(LevelModel& model, const TileSheets& sheets, QWidget* parent)
    : QWidget(parent), model_(model), sheets_(sheets) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held, and `pointed` could not
    // follow a hovering pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(&animation_, &QTimer::timeout, this, [this] {
        phase_ = (phase_ + 1) % 3;
        update();
    });
    animation_.start(animationMs);
}

QSize LevelCanvas::sizeHint() const {
    return {2 * levelWidth, 2 * levelHeight};
}

QSize LevelCanvas::minimumSizeHint() const {
    return {levelWidth, levelHeight};
}

// Integer division rounds down, so a widget 2.9 levels wide and 2.4 high gets zoom 2. The lower
// bound of 1 also keeps cellAt from dividing by zero in a widget smaller than the level.
int LevelCanvas::zoom() const {
    return std::max(1, std::min(width() / levelWidth, height() / levelHeight));
}

// Works in widget pixels, not drawing units. The space left over is split between both sides: at
// zoom 1, a widget 10 pixels wider than the level starts it at x = 5.
QPoint LevelCanvas::cellCorner(int column, int row) const {
    const int side = cellPixels * zoom();
    const QPoint origin((width() - mapColumns * side) / 2, (height() - mapRows * side) / 2);
    return origin + QPoint(column * side, row * side);
}

// The inverse of cellCorner; (-1, -1) stands for a point outside the level, and callers test x for
// it.
QPoint LevelCanvas::cellAt(QPoint point) const {
    const int side = cellPixels * zoom();
    const QPoint offset = point - cellCorner(0, 0);
    // Has to come before the division, which rounds toward zero: an offset of -5 would otherwise
    // land in column 0.
    if (offset.x() < 0 || offset.y() < 0)
        return {-1, -1};
    const QPoint cell(offset.x() / side, offset.y() / side);
    return cell.x() < mapColumns && cell.y() < mapRows ? cell : QPoint(-1, -1);
}

void LevelCanvas::setGrid(bool shown) {
    grid_ = shown;
    update();
}

void LevelCanvas::setReachShown(bool shown) {
    reachShown_ = shown;
    update();
}

// Both lists replace the earlier ones whole, so empty lists clear the overlay.
void LevelCanvas::setFindings(std::vector<CellMark> marks, std::vector<bool> reachable) {
    marks_ = std::move(marks);
    reachable_ = std::move(reachable);
    update();
}

// Clamping is what stops the arrow keys at the edges: column -1 becomes 0. `pointed` is told the
// clamped cell.
void LevelCanvas::selectCell(int column, int row) {
    cursor_ = {std::clamp(column, 0, mapColumns - 1), std::clamp(row, 0, mapRows - 1)};
    if (pointed)
        pointed(cursor_.x(), cursor_.y());
    update();
}

// The item behind (unless an opaque wall hides it), the wall in front, as the game's scene has them; the
// jump pad and the crusher as their machines look at rest, in their cells.
void LevelCanvas::drawCell(QPainter& painter, int column, int row) const {
    const Cell cell = model_.cellAt(column, row);
    const QRect target(column * cellPixels, row * cellPixels, cellPixels, cellPixels);
    // Codes count from 1 and 0 means nothing, so code 5 is tile 4. Without a wall the index passed
    // is -1, which wallCovers must answer with false for the item to show.
    if (cell.item != 0 && !sheets_.wallCovers(cell.wall - 1)) {
        // Every animated cell shows tiles c - 1, c and c + 1 in turn, all in one phase.
        const int tile = cell.item - 1 + (animates(cell.attribute) ? phase_ : 0);
        // A code without a tile gives an empty rectangle and is left undrawn.
        const QRect source = sheets_.tileRect(PaletteSheet::items, tile);
        if (!source.isEmpty())
            painter.drawImage(target, sheets_.sheet(PaletteSheet::items), source);
    }
    if (cell.wall != 0) {
        const QRect source = sheets_.tileRect(PaletteSheet::walls, cell.wall - 1);
        if (!source.isEmpty())
            painter.drawImage(target, sheets_.sheet(PaletteSheet::walls), source);
    }
}

// What the game shows nothing of: spawn points (a fighter, faint), deadly and hurting cells (red and orange:
// hatched where no picture shows them, a corner where one does), sources that grow an item back (a green
// corner), other attributes (a grey dot).
void LevelCanvas::drawMarks(QPainter& painter, int column, int row) const {
    const Cell cell = model_.cellAt(column, row);
    const QRect target(column * cellPixels, row * cellPixels, cellPixels, cellPixels);
    switch (cell.attribute) {
    case 0:
        return;
    case attrSpawnPoint: {
        const QRect source = sheets_.tileRect(PaletteSheet::fighters, 0);
        painter.setOpacity(0.7);
        if (!source.isEmpty())
            painter.drawImage(target, sheets_.sheet(PaletteSheet::fighters), source);
        // The painter is shared by all cells, so the opacity must be put back before anything else
        // is drawn.
        painter.setOpacity(1);
        // A pen of width 0 stays one pixel wide at every zoom.
        painter.setPen(QPen(Qt::white, 0));
        // An outline reaches one unit past its rectangle's size, so one is taken off to stay
        // inside the cell.
        painter.drawRect(target.adjusted(0, 0, -1, -1));
        return;
    }
    case attrDeadly:
    case attrHazard: {
        const QColor colour =
            cell.attribute == attrDeadly ? QColor(255, 40, 40, 200) : QColor(255, 160, 0, 200);
        // A harm with a picture of its own (spikes, lava) gets a corner; an unseen one is hatched all over.
        if (cell.item != 0) {
            painter.fillRect(QRect(target.left(), target.top(), 4, 4), colour);
            return;
        }
        painter.setPen(QPen(colour, 0));
        for (int step = 0; step < 2 * cellPixels; step += 5)
            painter.drawLine(target.left() + std::max(0, step - cellPixels),
                             target.top() + std::min(step, cellPixels - 1),
                             target.left() + std::min(step, cellPixels - 1),
                             target.top() + std::max(0, step - cellPixels));
        return;
    }
    // Its changing picture already shows it, so it gets no mark and must not reach the grey dot
    // below.
    case attrAnimated:
        return;
    default:
        break;
    }
    if (isSource(cell.attribute)) {
        QPainterPath corner;
        // right() and bottom() name the last unit inside the cell, so adding 1 reaches its true
        // edge; the triangle's legs are 7 units long.
        corner.moveTo(target.right() + 1, target.bottom() - 6);
        corner.lineTo(target.right() + 1, target.bottom() + 1);
        corner.lineTo(target.right() - 6, target.bottom() + 1);
        painter.fillPath(corner, QColor(60, 220, 60));
        return;
    }
    painter.fillRect(QRect(target.left() + 1, target.top() + 1, 3, 3), Qt::lightGray);
}

void LevelCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const int scale = zoom();
    // Moved before scaling, because cellCorner is already in widget pixels and would otherwise be
    // multiplied by the zoom. Everything below draws in unscaled units.
    painter.translate(cellCorner(0, 0));
    painter.scale(scale, scale);
    painter.fillRect(QRect(0, 0, levelWidth, levelHeight), Qt::black);
    for (int row = 0; row < mapRows; ++row)
        for (int column = 0; column < mapColumns; ++column)
            drawCell(painter, column, row);
    // A second pass, so that marks lie over every picture.
    for (int row = 0; row < mapRows; ++row)
        for (int column = 0; column < mapColumns; ++column)
            drawMarks(painter, column, row);
    // The list is empty until findings are set, and a list of another size would be read past its
    // end. Cells are numbered row by row: number mapColumns + 3 is column 3 of row 1.
    if (reachShown_ && reachable_.size() == size_t{mapCells})
        for (int cell = 0; cell < mapCells; ++cell)
            if (reachable_[cell])
                painter.fillRect(QRect(cell % mapColumns * cellPixels, cell / mapColumns * cellPixels,
                                       cellPixels, cellPixels),
                                 QColor(40, 140, 255, 110));
    if (grid_) {
        painter.setPen(QPen(QColor(255, 255, 255, 45), 0));
        for (int column = 1; column < mapColumns; ++column)
            painter.drawLine(column * cellPixels, 0, column * cellPixels, levelHeight);
        for (int row = 1; row < mapRows; ++row)
            painter.drawLine(0, row * cellPixels, levelWidth, row * cellPixels);
    }
    for (const CellMark& mark : marks_) {
        // A mark with no place on the map, such as -1, -1, has no cell to frame.
        if (mark.column < 0 || mark.column >= mapColumns || mark.row < 0 || mark.row >= mapRows)
            continue;
        // This pen scales with the zoom. Centred on an outline one unit inside the cell, its two
        // units just reach the cell's edge.
        painter.setPen(QPen(mark.error ? QColor(255, 0, 0) : QColor(255, 220, 0), 2));
        painter.drawRect(
            QRect(mark.column * cellPixels + 1, mark.row * cellPixels + 1, cellPixels - 2, cellPixels - 2));
    }
    // The rectangle being drawn, and the keyboard's cursor.
    if (dragging_ && tool == Tool::rectangle) {
        const QRect cells = QRect(dragStart_, dragAt_).normalized();
        painter.setPen(QPen(Qt::white, 0, Qt::DashLine));
        painter.drawRect(QRect(cells.left() * cellPixels, cells.top() * cellPixels,
                               cells.width() * cellPixels - 1, cells.height() * cellPixels - 1));
    }
    if (keyCorner_) {
        painter.setPen(QPen(Qt::white, 0, Qt::DashLine));
        painter.drawRect(
            QRect(keyStart_.x() * cellPixels, keyStart_.y() * cellPixels, cellPixels - 1, cellPixels - 1));
    }
    if (hasFocus()) {
        painter.setPen(QPen(Qt::cyan, 0));
        painter.drawRect(
            QRect(cursor_.x() * cellPixels, cursor_.y() * cellPixels, cellPixels - 1, cellPixels - 1));
    }
}

// The new stroke number is shared by the paints of the drag that follows, which lets the model
// tell one stroke from the next. Erasing overrides the chosen tool. The rectangle does nothing
// yet: its cells are set by finish.
void LevelCanvas::begin(QPoint cell, bool erasing) {
    ++stroke_;
    switch (erasing ? Tool::erase : tool) {
    case Tool::paint:
        model_.paint(cell.x(), cell.y(), brush, stroke_);
        break;
    case Tool::erase:
        model_.paint(cell.x(), cell.y(), wholeCell({}), stroke_);
        break;
    case Tool::fill:
        model_.fill(cell.x(), cell.y(), brush);
        break;
    case Tool::pick:
        if (picked)
            picked(model_.cellAt(cell.x(), cell.y()));
        break;
    case Tool::rectangle:
        break;
    }
}

// A drag paints or erases each cell it crosses; a rectangle only follows the pointer until the release.
void LevelCanvas::drag(QPoint cell) {
    // The right button erases whatever the tool. Fill and pick have done their work in begin and
    // ignore the rest of the drag.
    const bool erases = dragErases_ || tool == Tool::erase;
    if (erases || tool == Tool::paint)
        model_.paint(cell.x(), cell.y(), erases ? wholeCell({}) : brush, stroke_);
    update();
}

void LevelCanvas::finish(QPoint cell) {
    if (tool == Tool::rectangle && !dragErases_)
        model_.rectangle(dragStart_.x(), dragStart_.y(), cell.x(), cell.y(), brush);
    update();
}

void LevelCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint cell = cellAt(event->position().toPoint());
    // A press beside the level or with another button starts no drag, so its release is ignored as
    // well.
    if (cell.x() < 0 || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    setFocus();
    cursor_ = cell;
    dragging_ = true;
    dragErases_ = event->button() == Qt::RightButton;
    dragStart_ = dragAt_ = cell;
    begin(cell, dragErases_);
    update();
}

void LevelCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint cell = cellAt(event->position().toPoint());
    // Leaving the level does not end a drag; it goes on when the pointer comes back over a cell.
    if (cell.x() < 0)
        return;
    if (pointed)
        pointed(cell.x(), cell.y());
    // Compared with the last cell, so small moves within one cell do not paint it again.
    if (dragging_ && cell != dragAt_) {
        dragAt_ = cell;
        drag(cell);
    }
}

void LevelCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_)
        return;
    const QPoint cell = cellAt(event->position().toPoint());
    dragging_ = false;
    // A release outside the level ends at the last cell the drag reached.
    finish(cell.x() < 0 ? dragAt_ : cell);
}

void LevelCanvas::leaveEvent(QEvent*) {
    if (pointed)
        pointed(-1, -1);
}

// The arrows move the cursor; Space or Enter uses the tool there (the rectangle takes two presses, one at
// each corner); Delete erases the cell.
void LevelCanvas::keyPressEvent(QKeyEvent* event) {
    const struct {
        int key;
        QPoint step;
    } moves[] = {
        {Qt::Key_Left, {-1, 0}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Down, {0, 1}}};
    for (const auto& move : moves)
        if (event->key() == move.key) {
            selectCell(cursor_.x() + move.step.x(), cursor_.y() + move.step.y());
            return;
        }
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // begin does nothing for a rectangle, so the keys keep their own corner: the first press
        // stores it, the second draws to the cursor, and the flag flips each time.
        if (tool == Tool::rectangle) {
            if (keyCorner_)
                model_.rectangle(keyStart_.x(), keyStart_.y(), cursor_.x(), cursor_.y(), brush);
            else
                keyStart_ = cursor_;
            keyCorner_ = !keyCorner_;
        } else {
            begin(cursor_, false);
        }
        update();
        return;
    case Qt::Key_Delete:
        // Delete bypasses begin and so has to take a new stroke number itself.
        ++stroke_;
        model_.paint(cursor_.x(), cursor_.y(), wholeCell({}), stroke_);
        return;
    case Qt::Key_Escape:
        // Escape is used up only while a corner waits; otherwise it goes on to QWidget, which
        // leaves it for the parent.
        if (keyCorner_) {
            keyCorner_ = false;
            update();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}
