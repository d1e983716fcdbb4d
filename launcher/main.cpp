// The launcher's entry point: the settings dialog, until it is closed.
#include "Unit1.h"

#include <QApplication>

#include <csignal>

int main(int argc, char** argv) {
    // Past a file-size limit, writing settings.ini fails and is reported like a full disk, instead of
    // the signal ending the launcher with its temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    TForm1 form(QCoreApplication::applicationFilePath());
    Form1 = &form;
    form.show();
    return QApplication::exec();
}
