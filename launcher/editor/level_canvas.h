// The level drawn as the game draws it, at the largest whole zoom that fits, with the marks the game does
// not show, the check's findings and the reachable cells over it; the tools work on it with the mouse and
// the keys.
#pragma once

#include "level_model.h"
#include "tile_sheets.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

enum class Tool { paint, rectangle, fill, erase, pick };

// A finding of the check drawn on its cell.
struct CellMark {
    int column;
    int row;
    bool error;
};

class LevelCanvas : public QWidget {
  public:
    LevelCanvas(LevelModel& model, const TileSheets& sheets, QWidget* parent = nullptr);

    Tool tool = Tool::paint;
    Brush brush = wholeCell({1, 0, 0});
    // What a pick took, and the cell under the pointer or the keyboard's cursor (-1 when none).
    std::function<void(Cell)> picked;
    std::function<void(int column, int row)> pointed;

    void setGrid(bool shown);
    void setReachShown(bool shown);
    // The check's findings and reachable cells, shown until the next ones.
    void setFindings(std::vector<CellMark> marks, std::vector<bool> reachable);
    // Puts the keyboard's cursor on a cell and shows it chosen.
    void selectCell(int column, int row);
    QPoint cursorCell() const { return cursor_; }
    int zoom() const;
    // The widget's point at the top-left corner of a cell.
    QPoint cellCorner(int column, int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPoint cellAt(QPoint point) const;
    // The tool's work on a cell at the start of a drag or a key press, and as a drag goes on.
    void begin(QPoint cell, bool erasing);
    void drag(QPoint cell);
    void finish(QPoint cell);
    void drawCell(QPainter& painter, int column, int row) const;
    void drawMarks(QPainter& painter, int column, int row) const;

    LevelModel& model_;
    const TileSheets& sheets_;
    bool grid_ = true;
    bool reachShown_ = false;
    std::vector<CellMark> marks_;
    std::vector<bool> reachable_;
    QPoint cursor_{0, 0};
    // A drag under way: its start (the rectangle's first corner), whether it erases, its stroke number.
    bool dragging_ = false;
    bool dragErases_ = false;
    QPoint dragStart_;
    QPoint dragAt_;
    int stroke_ = 0;
    // The rectangle's first corner chosen with the keys, while it waits for the second.
    bool keyCorner_ = false;
    QPoint keyStart_;
    // The animated tiles' phase, stepped as the game steps it (every ten frames at 60 frames a second).
    int phase_ = 0;
    QTimer animation_;
};
