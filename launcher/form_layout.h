// Placing the dialog's controls at their fixed positions, grown where this platform's font needs room.
#pragma once

#include <QWidget>

class QPushButton;

// Creates a control on `parent` at x, y with the size w × h.
template <class Control> Control* place(QWidget* parent, int x, int y, int w, int h) {
    auto* control = new Control(parent);
    control->setGeometry(x, y, w, h);
    return control;
}

// Grows a control just enough for its whole text, keeping its top-left corner; it never shrinks, so
// the layout stays as drawn wherever the text fits. A control placed with size 0 sizes itself.
void growToFitText(QWidget* control);

// Shows `text` on the button whole, or cut in the middle to the button's width.
void showElided(QPushButton* button, const QString& text);
