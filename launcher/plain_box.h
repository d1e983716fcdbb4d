// The launcher's message boxes: a warning and a yes-or-no question, their text always plain, so a file
// named like markup ("<b>…") shows as its name.
#pragma once

#include <QMessageBox>

#include <memory>

// A box over `parent` with its window title, ready to exec().
std::unique_ptr<QMessageBox> plainBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                      QMessageBox::StandardButtons buttons);
