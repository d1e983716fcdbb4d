// What the launcher tests share: a form whose boxes and file dialog are answered here, files and waits.
#pragma once

#include "Unit1.h"
#include "replays_page.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// settings.ini as a form with nothing changed writes it, once the level /levels/a.map is chosen.
inline const QByteArray defaultsWithLevel =
    "Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel /levels/a.map\r\nZarbo 50\r\n"
    "FPS 60\r\nSounds 1\r\nWindowed 0\r\nLanguage 0\r\n";

class TestForm : public TForm1 {
  public:
    // A form as if its executable lay in `folder`.
    explicit TestForm(const QString& folder) : TForm1(folder + "/launcher") {}

    QStringList messages;
    // The file dialog's next answers: a path is accepted, an empty string is a cancel.
    QStringList dialogAnswers;
    // The questions asked, and the next answers to them (true for yes).
    QStringList questions;
    QList<bool> yesNoAnswers;

  protected:
    void ShowMessage(const QString& text) override { messages << text; }
    QString ExecuteOpenDialog() override { return dialogAnswers.takeFirst(); }
    bool AskYesNo(const QString& text) override {
        questions << text;
        return yesNoAnswers.takeFirst();
    }
};

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Whether the condition comes true within the time, the form's events running meanwhile.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Whether the Replays page's reading of its folder has ended within the time.
inline bool waitForReplays(const TForm1& form) {
    return waitFor([&] { return !form.Replays->Reading(); });
}

// Keeps the current directory of the test process for the scope, since Start changes it.
class KeepCurrentDirectory {
  public:
    KeepCurrentDirectory() : saved_(QDir::currentPath()) {}
    ~KeepCurrentDirectory() { QDir::setCurrent(saved_); }

  private:
    QString saved_;
};

// A fresh game folder for one test, run with the launcher's data (gfx/) as the current directory, as the
// launcher runs in its game folder; afterwards the folder goes and the directory is put back.
class ScratchGame {
  public:
    ScratchGame() {
        if (!QDir::setCurrent(DATA_DIR))
            qFatal("cannot enter %s", DATA_DIR);
    }

    QString path() const { return folder_.path(); }
    QString path(const QString& name) const { return folder_.filePath(name); }

  private:
    KeepCurrentDirectory keep_;
    QTemporaryDir folder_;
};
