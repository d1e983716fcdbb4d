// Growing a control to the size its text needs in the font at hand.
#include "form_layout.h"

#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

// What the text needs: the size hint, except that a push button's hint also holds a minimum width
// that the style keeps for looks, so a button counts its text and its margins alone.
QSize textSize(QWidget* control) {
    auto* button = qobject_cast<QPushButton*>(control);
    if (!button)
        return control->sizeHint();
    const QStyle* style = button->style();
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                       style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    return QSize(text.width() + 2 * margin, text.height() + margin);
}

} // namespace

void growToFitText(QWidget* control) {
    const QSize needed = textSize(control);
    control->resize(std::max(control->width(), needed.width()), std::max(control->height(), needed.height()));
}
