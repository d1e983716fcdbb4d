// The bytes the launcher hands to the game: names in Windows-1250, one value a line.
#include "settings_file.h"
#include "windows1250.h"

#include <QtTest>

class LauncherTextTest : public QObject {
    Q_OBJECT

  private slots:
    void namesBecomeWindows1250_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain letters") << "Pepa 2" << QByteArray("Pepa 2");
        QTest::newRow("small Czech letters")
            << "ěščřžýáíéúůťďňó"
            << QByteArray("\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xFA\xF9\x9D\xEF\xF2\xF3");
        QTest::newRow("capital Czech letters")
            << "ĚŠČŘŽÝÁÍÉÚŮŤĎŇÓ"
            << QByteArray("\xCC\x8A\xC8\xD8\x8E\xDD\xC1\xCD\xC9\xDA\xD9\x8D\xCF\xD2\xD3");
        QTest::newRow("other letters of the code page") << "Äß€" << QByteArray("\xC4\xDF\x80");
        QTest::newRow("outside the code page") << "a中ñb" << QByteArray("a??b");
        QTest::newRow("outside, four bytes in UTF-8") << "a😀b" << QByteArray("a?b");
    }

    void namesBecomeWindows1250() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, written);
        QCOMPARE(QByteArray::fromStdString(toWindows1250(typed.toStdString())), written);
    }

    void brokenUtf8CostsOnlyItself_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("lead byte before a plain letter") << QByteArray("a\xC3"
                                                                       "b")
                                                         << QByteArray("a?b");
        QTest::newRow("stray continuation byte") << QByteArray("a\x80"
                                                               "b")
                                                 << QByteArray("a?b");
        QTest::newRow("cut off at the end") << QByteArray("a\xE2\x82") << QByteArray("a?");
    }

    void brokenUtf8CostsOnlyItself() {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, written);
        QCOMPARE(QByteArray::fromStdString(toWindows1250(utf8.toStdString())), written);
    }

    void aLineBreakInAValueCannotStartALineOfItsOwn() {
        const SettingsValues values = {
            "Ann\r\nLevel x", 1, "Bob", 3, "maps/a\nb.map", 50, 60, true, false, 0};
        QCOMPARE(
            QByteArray::fromStdString(formatSettings(values)),
            QByteArray("Name1 Ann??Level x\r\nImage1 1\r\nName2 Bob\r\nImage2 3\r\nLevel maps/a?b.map\r\n"
                       "Zarbo 50\r\nFPS 60\r\nSounds 1\r\nWindowed 0\r\nLanguage 0\r\n"));
    }
};

QTEST_GUILESS_MAIN(LauncherTextTest)
#include "launcher_text_test.moc"
