// Putting settings.ini in place as an ordinary user: files and folders of every mode, devices and FIFOs,
// and what is left.
#include "ordinary_user.h"
#include "settings_file.h"
#include "test_form.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/sysmacros.h>

namespace {

// Runs replaceSettingsFile against real folders, links and special files, and checks the code it
// returns, the bytes and the modes left behind. Each test builds its scene as root in a temporary
// folder and hands the chosen parts to the ordinary user. It then makes the call through
// runAsOrdinaryUser and inspects the result as root again, so even a private file can be read
// back. The rows of a _data method feed the test of the same name.
const QByteArray oldBytes = "Name1 Old\r\nLevel /levels/old.map\r\n";
// Shorter than oldBytes, 21 bytes against 34, so a write in place that failed to cut the file
// would leave 13 old bytes at the end and fail the comparison.
const QByteArray newBytes = "Name1 New\r\nImage1 2\r\n";

} // namespace

class LauncherSettingsFileTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Root is needed to give files away and to make device nodes. A skip in initTestCase skips
        // every test of the class.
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
        QTest::newRow("a private file keeps its mode") << "user" << 0600 << 0 << 0600;
        // The user owns this folder, so the system would let a new file be renamed over the pinned
        // one. EACCES here therefore has to come from respecting the file's own mode.
        QTest::newRow("a file pinned read-only is refused") << "user" << 0444 << EACCES << 0444;
        // Nothing can be created or renamed in this folder, so the only way left is to open the
        // existing file and write into it.
        QTest::newRow("the user's file in a folder the user may not write, in place")
            << "root" << 0644 << 0 << 0644;
        QTest::newRow("in place, a private file keeps its mode") << "root" << 0600 << 0 << 0600;
        QTest::newRow("no file where the folder refuses one") << "root" << 0 << EACCES << 0;
        QTest::newRow("pinned file in a folder the user may not write") << "root" << 0444 << EACCES << 0444;
    }

    void writesWhatTheUserMayWriteAndRefusesTheRest() {
        QFETCH(QString, folder);
        QFETCH(int, fileMode);
        QFETCH(int, error);
        QFETCH(int, modeAfter);
        QTemporaryDir base;
        // QTemporaryDir makes its folder for the owner alone, here root. Without this the ordinary
        // user could not reach anything below it, and every row would fail for the wrong reason.
        QVERIFY(chmod(base.path().toLocal8Bit().constData(), 0755) == 0);
        const QString game = base.filePath("game");
        const QString file = game + "/settings.ini";
        QVERIFY(QDir().mkdir(game));
        if (fileMode != 0) {
            writeFile(file, oldBytes);
            QVERIFY(giveToOrdinaryUser(file, fileMode));
        }
        // Made by root, the folder stays root's unless it is given away here, which is all the
        // "root" rows need.
        if (folder == "user")
            QVERIFY(giveToOrdinaryUser(game, 0755));

        const int result = runAsOrdinaryUser(
            [&] { return replaceSettingsFile(game.toStdString(), newBytes.toStdString()); });

        QCOMPARE(result, error);
        // Success leaves the new bytes and a refusal the old ones. With no file before and a
        // refusal, "<missing>" is what readFile has to give.
        const QByteArray expected = error == 0      ? newBytes
                                    : fileMode != 0 ? oldBytes
                                                    : QByteArray("<missing>");
        QCOMPARE(readFile(file), expected);
        QCOMPARE(int(modeOf(file)), modeAfter);
        // Hidden and system entries are listed too, so a forgotten temporary file shows. With
        // fileMode 0 and EACCES the folder must end up empty.
        const QStringList left = fileMode != 0 || error == 0 ? QStringList{"settings.ini"} : QStringList{};
        QCOMPARE(QDir(game).entryList(QDir::Files | QDir::System | QDir::Hidden), left);
    }

    // settings.ini as a link into another folder: the file the link names is written and the link stays.
    void writesThroughALinkToItsTarget_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("relative link") << "../shared/settings.ini" << true;
        QTest::newRow("absolute link") << "<base>/shared/settings.ini" << true;
        // Two steps: settings.ini names second-link beside it, which names the file in shared.
        QTest::newRow("link to a link") << "second-link" << true;
        QTest::newRow("link to a file not made yet") << "../shared/settings.ini" << false;
    }

    void writesThroughALinkToItsTarget() {
        QFETCH(QString, link);
        QFETCH(bool, targetExists);
        QTemporaryDir base;
        QVERIFY(chmod(base.path().toLocal8Bit().constData(), 0755) == 0);
        const QString game = base.filePath("game");
        const QString shared = base.filePath("shared");
        QVERIFY(QDir().mkdir(game) && QDir().mkdir(shared));
        if (targetExists) {
            writeFile(shared + "/settings.ini", oldBytes);
            // 0640 differs from the 0644 a new file gets, so the mode check below tells a kept
            // mode from a default one.
            QVERIFY(giveToOrdinaryUser(shared + "/settings.ini", 0640));
        }
        QVERIFY(giveToOrdinaryUser(game, 0755) && giveToOrdinaryUser(shared, 0755));
        if (link == "second-link")
            QVERIFY(QFile::link(base.filePath("shared/settings.ini"), game + "/second-link"));
        // A relative target counts from the link's own folder, so ../shared/settings.ini leads
        // from game to shared. The absolute row needs "<base>" filled in here because the
        // temporary path is known only now.
        QVERIFY(QFile::link(QString(link).replace("<base>", base.path()), game + "/settings.ini"));

        const int result = runAsOrdinaryUser(
            [&] { return replaceSettingsFile(game.toStdString(), newBytes.toStdString()); });

        QCOMPARE(result, 0);
        QCOMPARE(readFile(shared + "/settings.ini"), newBytes);
        QCOMPARE(int(modeOf(shared + "/settings.ini")), targetExists ? 0640 : 0644);
        // A rename over the link itself would leave a regular file here.
        QVERIFY(QFileInfo(game + "/settings.ini").isSymLink());
        QCOMPARE(QDir(shared).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
    }

    // A device or a FIFO where settings.ini goes, itself or at the end of a link (nodes made in a
    // temporary folder): refused with its own reason, left as it was, and never opened to block.
    void anythingButARegularFileIsLeftAlone_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("folder");
        QTest::newRow("a link to a device, in the user's folder") << "device" << true << "user";
        QTest::newRow("a device itself, in the user's folder") << "device" << false << "user";
        QTest::newRow("a FIFO, in a folder the user may not write") << "fifo" << false << "root";
        QTest::newRow("a link to a FIFO, in the user's folder") << "fifo" << true << "user";
    }

    void anythingButARegularFileIsLeftAlone() {
        QFETCH(QString, node);
        QFETCH(bool, linked);
        QFETCH(QString, folder);
        QTemporaryDir base;
        QVERIFY(chmod(base.path().toLocal8Bit().constData(), 0755) == 0);
        const QString game = base.filePath("game");
        QVERIFY(QDir().mkdir(game));
        // A linked node lies outside the game folder with settings.ini pointing at it; otherwise
        // the node is settings.ini itself.
        const QString nodePath = linked ? base.filePath("node") : game + "/settings.ini";
        const QByteArray nodeName = nodePath.toLocal8Bit();
        const bool made = node == "device" ? mknod(nodeName.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0
                                           : mkfifo(nodeName.constData(), 0666) == 0;
        // Everyone may read and write the node, so a refusal can only come from its kind, not its
        // permissions.
        QVERIFY(made && giveToOrdinaryUser(nodePath, 0666));
        if (linked)
            QVERIFY(QFile::link(nodePath, game + "/settings.ini"));
        if (folder == "user")
            QVERIFY(giveToOrdinaryUser(game, 0755));

        const int result = runAsOrdinaryUser([&] {
            alarm(20); // a write that blocks on the FIFO ends the child instead of the test
            return replaceSettingsFile(game.toStdString(), newBytes.toStdString());
        });

        // A child's exit status carries only its low eight bits, so the expected code is cut down
        // the same way.
        QCOMPARE(result, notRegularFile & 0xFF);
        struct stat after {};
        // lstat neither opens the node nor follows a link, so a FIFO cannot block the check.
        QVERIFY(lstat(nodeName.constData(), &after) == 0);
        QVERIFY(node == "device" ? S_ISCHR(after.st_mode) : S_ISFIFO(after.st_mode));
        QCOMPARE(QDir(game).entryList(QDir::Files | QDir::System | QDir::Hidden),
                 QStringList{"settings.ini"});
    }

    // Links that lead round to themselves (made in a temporary folder): refused as a loop, with nothing
    // written anywhere and every link left as it was.
    void aLoopOfLinksIsRefused_data() {
        QTest::addColumn<QStringList>("links"); // "name>target", in the game folder
        QTest::newRow("a link to itself") << QStringList{"settings.ini>settings.ini"};
        QTest::newRow("two links, each to the other")
            << QStringList{"settings.ini>other.ini", "other.ini>settings.ini"};
        // Names are joined to the game folder, so "../shared/a" makes a link in shared. Its target
        // "b" then counts from shared, not from game.
        QTest::newRow("a link into a loop elsewhere")
            << QStringList{"settings.ini>../shared/a", "../shared/a>b", "../shared/b>a"};
    }

    void aLoopOfLinksIsRefused() {
        QFETCH(QStringList, links);
        QTemporaryDir base;
        QVERIFY(chmod(base.path().toLocal8Bit().constData(), 0755) == 0);
        const QString game = base.filePath("game");
        QVERIFY(QDir().mkdir(game) && QDir().mkdir(base.filePath("shared")));
        for (const QString& link : links) {
            const QStringList parts = link.split('>');
            // symlink stores the target text as given and does not need it to exist, which a loop
            // requires: the first link is made before its target.
            QVERIFY(symlink(parts[1].toLocal8Bit().constData(),
                            (game + "/" + parts[0]).toLocal8Bit().constData()) == 0);
        }
        QVERIFY(giveToOrdinaryUser(game, 0755) && giveToOrdinaryUser(base.filePath("shared"), 0755));

        const int result = runAsOrdinaryUser(
            [&] { return replaceSettingsFile(game.toStdString(), newBytes.toStdString()); });

        QCOMPARE(result, ELOOP);
        // A regular file written in either folder would fail here. QDir::System is needed because
        // links that resolve to nothing are listed only with it.
        for (const QString& folder : {game, base.filePath("shared")})
            for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::System |
                                                                     QDir::Hidden | QDir::NoDotAndDotDot))
                QVERIFY2(entry.isSymLink(), qPrintable(entry.filePath()));
    }
};

QTEST_GUILESS_MAIN(LauncherSettingsFileTest)
#include "launcher_settings_file_test.moc"
