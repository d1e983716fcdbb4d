// The launcher's entry point: the settings dialog, until it is closed.
#include "Unit1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TForm1 form(QCoreApplication::applicationFilePath());
    Form1 = &form;
    form.show();
    return QApplication::exec();
}
