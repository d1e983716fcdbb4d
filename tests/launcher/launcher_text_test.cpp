// The bytes the launcher hands to the game: names in Windows-1250, one value a line.
#include "settings_file.h"
#include "windows1250.h"

#include <QtTest>

class LauncherTextTest : public QObject {
    Q_OBJECT

  private slots:
    // A name Windows-1250 cannot hold whole has no conversion: the launcher refuses it ("refused").
    void namesBecomeWindows1250OrAreRefused_data() {
        // Both columns are bytes rather than QString, so that broken UTF-8 can be given as input.
        // "refused" stands for no result and is not among the names typed.
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain letters") << QString("Pepa 2").toUtf8() << QByteArray("Pepa 2");
        QTest::newRow("small Czech letters")
            << QString("ěščřžýáíéúůťďňó").toUtf8()
            << QByteArray("\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xFA\xF9\x9D\xEF\xF2\xF3");
        QTest::newRow("capital Czech letters")
            << QString("ĚŠČŘŽÝÁÍÉÚŮŤĎŇÓ").toUtf8()
            << QByteArray("\xCC\x8A\xC8\xD8\x8E\xDD\xC1\xCD\xC9\xDA\xD9\x8D\xCF\xD2\xD3");
        QTest::newRow("other letters of the code page")
            << QString("Äß€łő").toUtf8() << QByteArray("\xC4\xDF\x80\xB3\xF5");
        QTest::newRow("a letter outside, at the end") << QString("Peña").toUtf8() << QByteArray("refused");
        QTest::newRow("Cyrillic") << QString("Пепа").toUtf8() << QByteArray("refused");
        QTest::newRow("Chinese among plain letters") << QString("a中b").toUtf8() << QByteArray("refused");
        QTest::newRow("four bytes in UTF-8") << QString("a😀").toUtf8() << QByteArray("refused");
        // The literal is split before the b, which is a hex digit and would otherwise be taken
        // into the escape.
        QTest::newRow("broken: lead byte before a plain letter") << QByteArray("a\xC3"
                                                                               "b")
                                                                 << QByteArray("refused");
        // 0x80 is the euro sign in Windows-1250, but the input is UTF-8, where it cannot stand
        // alone; it must not slip through unchanged.
        QTest::newRow("broken: stray continuation byte") << QByteArray("a\x80"
                                                                       "b")
                                                         << QByteArray("refused");
        // The first two of the three bytes of a euro sign: the converter has to notice the end and
        // not read past it.
        QTest::newRow("broken: cut off at the end") << QByteArray("a\xE2\x82") << QByteArray("refused");
    }

    void namesBecomeWindows1250OrAreRefused() {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, written);
        const std::optional<std::string> converted = toWindows1250(typed.toStdString());
        QCOMPARE(converted ? QByteArray::fromStdString(*converted) : QByteArray("refused"), written);
    }

    // Spaces in a name reach the game as no-break spaces, so the name stays whole; the rest is converted
    // as above, and refused alike.
    void aNamesSpacesDoNotBreakIt() {
        // Every space counts: the leading one, both in the middle and the trailing one each become
        // 0xA0, with nothing trimmed or merged.
        QCOMPARE(nameForGame(QString(" Jan  Novák ").toUtf8().toStdString()),
                 std::optional<std::string>("\xA0Jan\xA0\xA0Nov\xE1k\xA0"));
        QCOMPARE(nameForGame(QString("Ян Новак").toUtf8().toStdString()), std::optional<std::string>());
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

// Only conversions of text are tested, so no widgets and no display are needed.
QTEST_GUILESS_MAIN(LauncherTextTest)
#include "launcher_text_test.moc"
