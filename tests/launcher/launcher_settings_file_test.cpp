// Putting settings.ini in place as an ordinary user: files and folders of every mode, and what is left.
#include "ordinary_user.h"
#include "settings_file.h"
#include "test_form.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

namespace {

const QByteArray oldBytes = "Name1 Old\r\nLevel /levels/old.map\r\n";
const QByteArray newBytes = "Name1 New\r\nImage1 2\r\n";

} // namespace

class LauncherSettingsFileTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (geteuid() != 0)
            QSKIP("acting as the ordinary user needs root");
    }

    // folder: who owns the launcher's folder ("user" 0755, or "root" 0755, which the user may not
    // write); file: the mode of the user's own settings.ini, 0 for none.
    void writesWhatTheUserMayWriteAndRefusesTheRest_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("modeAfter");
        QTest::newRow("a file made anew") << "user" << 0 << 0 << 0644;
        QTest::newRow("a plain file is replaced") << "user" << 0644 << 0 << 0644;
        QTest::newRow("a file pinned read-only is refused") << "user" << 0444 << EACCES << 0444;
        QTest::newRow("no file where the folder refuses one") << "root" << 0 << EACCES << 0;
        QTest::newRow("pinned file in a folder the user may not write") << "root" << 0444 << EACCES << 0444;
    }

    void writesWhatTheUserMayWriteAndRefusesTheRest() {
        QFETCH(QString, folder);
        QFETCH(int, fileMode);
        QFETCH(int, error);
        QFETCH(int, modeAfter);
        QTemporaryDir base;
        QVERIFY(chmod(base.path().toLocal8Bit().constData(), 0755) == 0);
        const QString game = base.filePath("game");
        const QString file = game + "/settings.ini";
        QVERIFY(QDir().mkdir(game));
        if (fileMode != 0) {
            writeFile(file, oldBytes);
            QVERIFY(giveToOrdinaryUser(file, fileMode));
        }
        if (folder == "user")
            QVERIFY(giveToOrdinaryUser(game, 0755));

        const int result = runAsOrdinaryUser(
            [&] { return replaceSettingsFile(game.toStdString(), newBytes.toStdString()); });

        QCOMPARE(result, error);
        const QByteArray expected = error == 0      ? newBytes
                                    : fileMode != 0 ? oldBytes
                                                    : QByteArray("<missing>");
        QCOMPARE(readFile(file), expected);
        QCOMPARE(int(modeOf(file)), modeAfter);
        const QStringList left = fileMode != 0 || error == 0 ? QStringList{"settings.ini"} : QStringList{};
        QCOMPARE(QDir(game).entryList(QDir::Files | QDir::System | QDir::Hidden), left);
    }
};

QTEST_GUILESS_MAIN(LauncherSettingsFileTest)
#include "launcher_settings_file_test.moc"
