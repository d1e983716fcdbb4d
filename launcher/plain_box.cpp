// Message boxes whose text is never read as markup.
#include "plain_box.h"

std::unique_ptr<QMessageBox> plainBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                      QMessageBox::StandardButtons buttons) {
    auto box = std::make_unique<QMessageBox>(icon, parent->windowTitle(), text, buttons, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}
