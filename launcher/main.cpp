// The launcher's entry point: the settings dialog, until it is closed.
#include "Unit1.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

QStringList heldBack;

// What keeps the dialog from opening, in one line, from what Qt was asked to use.
std::string displayProblem() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0)
        return std::string("the window system \"") + platform + "\" is not available";
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "no display to open the window on (DISPLAY is not set)";
    return std::string("cannot open the display \"") + display + "\"";
}

// While the application starts, Qt's messages are held back: a start that finds no usable window
// system ends in one line of ours and status 1, as the game does, instead of Qt's page and an abort.
void startupMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        heldBack << message;
        return;
    }
    std::fprintf(stderr, "Problem: %s\n", displayProblem().c_str());
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit, writing settings.ini fails and is reported like a full disk, instead of
    // the signal ending the launcher with its temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    const QtMessageHandler previous = qInstallMessageHandler(startupMessages);
    QApplication application(argc, argv);
    qInstallMessageHandler(previous);
    for (const QString& message : heldBack)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    TForm1 form(QCoreApplication::applicationFilePath());
    Form1 = &form;
    form.show();
    return QApplication::exec();
}
