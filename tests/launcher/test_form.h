// A launcher form for tests: its message boxes and file dialog are answered here and never shown.
#pragma once

#include "Unit1.h"

#include <QDir>
#include <QFile>
#include <QStringList>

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

// Keeps the current directory of the test process for the scope, since Start changes it.
class KeepCurrentDirectory {
  public:
    KeepCurrentDirectory() : saved_(QDir::currentPath()) {}
    ~KeepCurrentDirectory() { QDir::setCurrent(saved_); }

  private:
    QString saved_;
};
