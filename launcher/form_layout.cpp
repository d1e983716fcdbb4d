// Growing a control to the size its text needs in the font at hand.
#include "form_layout.h"

#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// The room a push button keeps on each side of its text.
int buttonMargin(const QPushButton* button) {
    const QStyle* style = button->style();
    return style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
           style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
}

// A combo box needs its widest entry in the language shown; its own size hint keeps the words it was
// first asked with.
QSize widestEntrySize(const QComboBox* box) {
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().boundingRect(box->itemText(i)).width());
    QStyleOptionComboBox option;
    option.initFrom(box);
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                          QSize(widest, box->fontMetrics().height()), box);
}

// What the text needs: the size hint, except that a push button's hint also holds a minimum width
// that the style keeps for looks, so a button counts its text and its margins alone.
QSize textSize(QWidget* control) {
    if (auto* box = qobject_cast<QComboBox*>(control))
        return widestEntrySize(box);
    auto* button = qobject_cast<QPushButton*>(control);
    if (!button)
        return control->sizeHint();
    const int margin = buttonMargin(button);
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    return QSize(text.width() + 2 * margin, text.height() + margin);
}

} // namespace

void growToFitText(QWidget* control) {
    const QSize needed = textSize(control);
    control->resize(std::max(control->width(), needed.width()), std::max(control->height(), needed.height()));
}

void showElided(QPushButton* button, const QString& text) {
    const QString shown =
        button->fontMetrics().elidedText(text, Qt::ElideMiddle, button->width() - 2 * buttonMargin(button));
    // A button takes "&" as the mark of its shortcut letter; a file name means the character itself.
    button->setText(QString(shown).replace("&", "&&"));
}
