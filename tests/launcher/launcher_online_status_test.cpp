// The Online page's reading of the game's status lines, the addresses it joins, and its words for each.
#include "online_page.h"
#include "online_status.h"
#include "online_texts.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// The names stand in the order of the enumerators of OnlineState, because the state's number is
// the index. An enumerator added to that type needs its name at the same place here, or the index
// picks a wrong name or runs past the array.
QString stateName(OnlineState state) {
    const char* const names[] = {"waiting", "connecting", "connected", "rtt",
                                 "refused", "failed",     "ended",     "unknown"};
    return names[static_cast<int>(state)];
}

// A status in one line: state, code's place, [word] [details] [address], number; "none" for no status.
QString summary(const std::optional<OnlineStatus>& status) {
    // No status at all is kept apart from a status whose state is unknown: the first prints as
    // "none", the second as "unknown -1 ...".
    if (!status)
        return "none";
    // The three strings go in with one call, so a % inside one of them is not filled with the next
    // one. "online refused version 1.2.0" comes out as "refused 0 [version] [1.2.0] [] -1".
    return QString("%1 %2 [%3] [%4] [%5] %6")
        .arg(stateName(status->state))
        .arg(status->code)
        .arg(status->word, status->details, status->address)
        .arg(status->number);
}

// The placeholders (%1, %2, ...) a text takes.
QSet<QString> placeholders(const QString& text) {
    // A set, so the order and the repeats do not count: "%2 %1 %2" and "%1 %2" give the same
    // result. One digit is read after the %.
    QSet<QString> found;
    QRegularExpressionMatchIterator matches = QRegularExpression("%[0-9]").globalMatch(text);
    while (matches.hasNext())
        found << matches.next().captured();
    return found;
}

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills a table first,
// then the slot without that ending runs once for each row and takes the columns by name with
// QFETCH. The class has no fields, so the tests do not depend on each other's order.
class LauncherOnlineStatusTest : public QObject {
    Q_OBJECT

  private slots:
    // Fields that a line does not fill show as -1 or empty brackets. A line that starts with
    // "online " but cannot be understood still gives a status: unknown, with all that follows
    // "online " kept as its word. Lines of other kinds, and lines too long, give none.
    void statusLinesAreRead_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("status");
        // sizeof counts the closing zero of the literal, hence the - 1: the prefix has 22
        // characters, so 234 letters fill the line to exactly 256 bytes. The last two uses of this
        // address test that length and one byte more.
        const QByteArray longAddress(256 - int(sizeof("online failed address ") - 1), 'a');
        QTest::newRow("waiting") << QByteArray("online waiting 25100") << "waiting -1 [] [] [] 25100";
        QTest::newRow("waiting on the lowest port")
            << QByteArray("online waiting 1") << "waiting -1 [] [] [] 1";
        QTest::newRow("waiting on the highest port")
            << QByteArray("online waiting 65535") << "waiting -1 [] [] [] 65535";
        // The carriage return is dropped before the number is read; left in place, it would make
        // the port something other than digits.
        QTest::newRow("a Windows line end")
            << QByteArray("online waiting 25100\r") << "waiting -1 [] [] [] 25100";
        // A known state with a bad number is not half accepted: the state becomes unknown, the
        // number stays -1, and "waiting 0" is kept whole so that it can still be shown.
        QTest::newRow("port 0") << QByteArray("online waiting 0") << "unknown -1 [waiting 0] [] [] -1";
        QTest::newRow("port past the highest")
            << QByteArray("online waiting 65536") << "unknown -1 [waiting 65536] [] [] -1";
        // Number conversions commonly accept a leading plus, so this row holds the reader to plain
        // digits.
        QTest::newRow("signed port") << QByteArray("online waiting +25")
                                     << "unknown -1 [waiting +25] [] [] -1";
        QTest::newRow("no port") << QByteArray("online waiting") << "unknown -1 [waiting] [] [] -1";
        // The count of words must fit as well: one word too many makes the line unknown, just as a
        // missing port does.
        QTest::newRow("a word too many")
            << QByteArray("online waiting 25100 now") << "unknown -1 [waiting 25100 now] [] [] -1";
        QTest::newRow("connecting") << QByteArray("online connecting example.org 25200")
                                    << "connecting -1 [] [] [example.org] 25200";
        // A space parts the address from the port here, so the colons of IPv6 need no brackets,
        // unlike in the --join argument tested further down.
        QTest::newRow("connecting to IPv6")
            << QByteArray("online connecting ::1 25100") << "connecting -1 [] [] [::1] 25100";
        QTest::newRow("connecting without an address")
            << QByteArray("online connecting 25100") << "unknown -1 [connecting 25100] [] [] -1";
        QTest::newRow("connected") << QByteArray("online connected 42") << "connected -1 [] [] [] 42";
        // Zero is a valid round trip although it is not a valid port, so the two numbers need
        // different lower limits.
        QTest::newRow("connected in no time")
            << QByteArray("online connected 0") << "connected -1 [] [] [] 0";
        QTest::newRow("connected without a round trip")
            << QByteArray("online connected") << "unknown -1 [connected] [] [] -1";
        QTest::newRow("a negative round trip")
            << QByteArray("online connected -3") << "unknown -1 [connected -3] [] [] -1";
        QTest::newRow("round trip") << QByteArray("online rtt 57") << "rtt -1 [] [] [] 57";
        // The upper limit of a round trip: six digits pass, and 1000000 in the next row makes the
        // line unknown.
        QTest::newRow("the longest round trip")
            << QByteArray("online rtt 999999") << "rtt -1 [] [] [] 999999";
        QTest::newRow("a round trip too long to be one")
            << QByteArray("online rtt 1000000") << "unknown -1 [rtt 1000000] [] [] -1";
        // For refused, failed and ended the second field is the place of the word in that state's
        // own list. Here version is 0, busy 1, level 2 and cancelled 3, and the texts are indexed
        // by the same kind of code, so reordering a list changes these rows.
        QTest::newRow("refused: version")
            << QByteArray("online refused version 1.2.0") << "refused 0 [version] [1.2.0] [] -1";
        QTest::newRow("refused: busy") << QByteArray("online refused busy") << "refused 1 [busy] [] [] -1";
        QTest::newRow("refused: level") << QByteArray("online refused level") << "refused 2 [level] [] [] -1";
        QTest::newRow("refused: cancelled")
            << QByteArray("online refused cancelled") << "refused 3 [cancelled] [] [] -1";
        // A code word that is not in the list keeps its state and gets -1, so the page can still
        // say that the game was refused. The two spaces inside the details stay, the one at the
        // end goes.
        QTest::newRow("refused: a code of a newer game")
            << QByteArray("online refused banned for  good ") << "refused -1 [banned] [for  good] [] -1";
        // One space parts the state from its code. A second one leaves the code empty, so the line
        // counts as unknown and keeps both spaces in its word.
        QTest::newRow("refused with two spaces")
            << QByteArray("online refused  busy") << "unknown -1 [refused  busy] [] [] -1";
        QTest::newRow("failed: port") << QByteArray("online failed port") << "failed 0 [port] [] [] -1";
        // The address that failed is put in the details; the address field is filled by
        // "connecting" lines.
        QTest::newRow("failed: address")
            << QByteArray("online failed address no.such.host") << "failed 1 [address] [no.such.host] [] -1";
        QTest::newRow("failed: unreachable")
            << QByteArray("online failed unreachable") << "failed 2 [unreachable] [] [] -1";
        QTest::newRow("failed without a code")
            << QByteArray("online failed") << "unknown -1 [failed] [] [] -1";
        QTest::newRow("ended: over") << QByteArray("online ended over") << "ended 0 [over] [] [] -1";
        QTest::newRow("ended: escape") << QByteArray("online ended escape") << "ended 1 [escape] [] [] -1";
        QTest::newRow("ended: peer-escape")
            << QByteArray("online ended peer-escape") << "ended 2 [peer-escape] [] [] -1";
        QTest::newRow("ended: peer-lost")
            << QByteArray("online ended peer-lost") << "ended 3 [peer-lost] [] [] -1";
        // The frame number stays text in the details, and the number field stays -1, as it does
        // for the other ended lines.
        QTest::newRow("ended: desync")
            << QByteArray("online ended desync 1234") << "ended 4 [desync] [1234] [] -1";
        QTest::newRow("ended: a code of a newer game")
            << QByteArray("online ended timeout 5") << "ended -1 [timeout] [5] [] -1";
        QTest::newRow("a state of a newer game")
            << QByteArray("online paused 3") << "unknown -1 [paused 3] [] [] -1";
        // With its space the line is addressed to the page and gives an unknown status with an
        // empty word. Without the space, as in "onlinewaiting" below, it is an ordinary line of
        // output.
        QTest::newRow("nothing after online") << QByteArray("online ") << "unknown -1 [] [] [] -1";
        // The escape byte turns into a question mark and the rest of the sequence stays as plain
        // text. The \x1b in the literal ends at the bracket, which is not a hexadecimal digit.
        QTest::newRow("control characters")
            << QByteArray("online failed address a\x1b[2Jb") << "failed 1 [address] [a?[2Jb] [] -1";
        // Neither byte can occur in UTF-8, so each becomes a replacement character of its own, two
        // in all.
        QTest::newRow("bytes that are not UTF-8") << QByteArray("online failed address \xff\xfe")
                                                  << QString("failed 1 [address] [\uFFFD\uFFFD] [] -1");
        QTest::newRow("the longest line") << QByteArray("online failed address " + longAddress)
                                          << "failed 1 [address] [" + QString(longAddress) + "] [] -1";
        // At 257 bytes the line is ignored as a whole; it is not cut down to a shorter address.
        QTest::newRow("a line too long") << QByteArray("online failed address a" + longAddress) << "none";
        QTest::newRow("another line of the game") << QByteArray("Zarbo 1.0") << "none";
        QTest::newRow("online without its space") << QByteArray("onlinewaiting 25100") << "none";
        QTest::newRow("Online in capitals") << QByteArray("Online waiting 25100") << "none";
        QTest::newRow("online not at the start") << QByteArray(" online waiting 25100") << "none";
        QTest::newRow("an empty line") << QByteArray() << "none";
    }

    void statusLinesAreRead() {
        QFETCH(QByteArray, line);
        QFETCH(QString, status);
        // Comparing the one-line summary checks all the fields at once, so a field that should
        // have stayed empty is noticed too.
        QCOMPARE(summary(parseOnlineLine(line)), status);
    }

    // The game's output as it comes, in pieces: the lines, and what is left once it has ended.
    void outputIsCutIntoBoundedLines_data() {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QByteArray>("rest");
        // The same 256-byte line as above, with the 22 characters of its prefix counted by hand.
        // Changing the prefix means changing this number.
        const QByteArray longest = "online failed address " + QByteArray(256 - 22, 'a');
        QTest::newRow("a line in one piece") << QList<QByteArray>{"online waiting 1\n"}
                                             << QList<QByteArray>{"online waiting 1"} << QByteArray();
        // The line is put together across three calls, and the "online" after the line end waits
        // as the start of the next line until more comes or rest() takes it.
        QTest::newRow("a line in three pieces")
            << QList<QByteArray>{"onl", "ine wai", "ting 1\nonline"} << QList<QByteArray>{"online waiting 1"}
            << QByteArray("online");
        // Empty lines are handed out as well: four line ends give four lines.
        QTest::newRow("two lines and empty ones")
            << QList<QByteArray>{"a\n\nb\n\n"} << QList<QByteArray>{"a", "", "b", ""} << QByteArray();
        // The carriage return is passed on and does not count against the limit: 257 bytes before
        // the line end are still accepted here, since the last of them is \r.
        QTest::newRow("the longest line, with \\r")
            << QList<QByteArray>{longest + "\r\n"} << QList<QByteArray>{longest + "\r"} << QByteArray();
        QTest::newRow("a line too long")
            << QList<QByteArray>{"x" + longest + "\r\nb\n"} << QList<QByteArray>{"b"} << QByteArray();
        // The cutter has to remember between pieces that it is dropping a line. If it forgot, the
        // end of the long line would look like a line of its own, and "online failed port" would
        // be taken for a real status.
        QTest::newRow("a line too long, its end in the next piece, like a status")
            << QList<QByteArray>{QByteArray(300, 'x'), "online failed port\nonline refused busy\n"}
            << QList<QByteArray>{"online refused busy"} << QByteArray();
        // Nothing of a dropped line may come out of rest() either, so the "online" that follows
        // the 300 bytes is lost with them.
        QTest::newRow("a line too long that never ends")
            << QList<QByteArray>{QByteArray(300, 'x'), "online"} << QList<QByteArray>{} << QByteArray();
        // A game can end without a last line end. Its final status is then found in rest(), not
        // among the lines taken.
        QTest::newRow("the last line without its end")
            << QList<QByteArray>{"a\nonline ended over"} << QList<QByteArray>{"a"}
            << QByteArray("online ended over");
    }

    void outputIsCutIntoBoundedLines() {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QByteArray, rest);
        // One object sees all the pieces of a row in order, since it carries the unfinished line
        // from one call to the next.
        StatusLines output;
        QList<QByteArray> taken;
        for (const QByteArray& piece : pieces)
            taken << output.take(piece);
        QCOMPARE(taken, lines);
        QCOMPARE(output.rest(), rest);
        // The first call of rest() above also empties it. A second call must give nothing, or the
        // last line could be handled twice.
        QCOMPARE(output.rest(), QByteArray());
    }

    // The port box holds 25100; "refused" where the page refuses the address.
    void typedAddressesBecomeTheJoinArgument_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("argument");
        // No port is typed, so the default one is added. The expected arguments in this table
        // therefore rely on defaultOnlinePort being 25100.
        QTest::newRow("a name") << "example.org"
                                << "example.org:25100";
        QTest::newRow("spaces around") << "  10.0.0.5 "
                                       << "10.0.0.5:25100";
        // A port typed with the address wins over the default.
        QTest::newRow("its own port") << "10.0.0.5:25200"
                                      << "10.0.0.5:25200";
        QTest::newRow("the highest port") << "host:65535"
                                          << "host:65535";
        // More than one colon without brackets means that the whole text is an IPv6 address with
        // no port. The argument puts brackets around it, so that the colon before 25100 cannot be
        // taken for part of the address.
        QTest::newRow("IPv6") << "2001:db8::7"
                              << "[2001:db8::7]:25100";
        // Brackets that were typed are not doubled in the argument.
        QTest::newRow("IPv6 in brackets") << "[::1]"
                                          << "[::1]:25100";
        QTest::newRow("IPv6 with its port") << "[2001:db8::7]:25300"
                                            << "[2001:db8::7]:25300";
        QTest::newRow("empty") << "  "
                               << "refused";
        QTest::newRow("a space inside") << "my host"
                                        << "refused";
        QTest::newRow("a tab inside") << "my\thost"
                                      << "refused";
        // A colon promises a port, so "host:" is refused and does not fall back to the default
        // port. The same holds after a closing bracket in the last row.
        QTest::newRow("a colon without a port") << "host:"
                                                << "refused";
        QTest::newRow("port 0") << "host:0"
                                << "refused";
        QTest::newRow("port past the highest") << "host:65536"
                                               << "refused";
        QTest::newRow("a port that is no number") << "host:web"
                                                  << "refused";
        QTest::newRow("a port without a host") << ":25100"
                                               << "refused";
        QTest::newRow("an open bracket") << "[::1"
                                         << "refused";
        QTest::newRow("empty brackets") << "[]:25100"
                                        << "refused";
        QTest::newRow("something after the bracket") << "[::1]x"
                                                     << "refused";
        QTest::newRow("a colon after the bracket, no port") << "[::1]:"
                                                            << "refused";
    }

    void typedAddressesBecomeTheJoinArgument() {
        QFETCH(QString, typed);
        QFETCH(QString, argument);
        const std::optional<TypedAddress> address = readTypedAddress(typed);
        // A refused address has no value, so the word "refused" is put where the argument would
        // be, and both outcomes go through the same comparisons.
        const std::vector<std::string> arguments =
            address ? joinArguments(address->host, address->port.value_or(defaultOnlinePort))
                    : std::vector<std::string>{"--join", "refused"};
        // A failed QCOMPARE returns from the test, so the two indexes below are reached only when
        // there are two arguments. It also wants the same type on both sides, hence size_t.
        QCOMPARE(arguments.size(), size_t(2));
        QCOMPARE(QString::fromStdString(arguments[0]), QString("--join"));
        QCOMPARE(QString::fromStdString(arguments[1]), argument);
    }

    void hostingNamesItsPort() {
        // The flag and the port are separate arguments. The extra parentheses keep the commas
        // inside the braces from splitting the macro's own arguments.
        QCOMPARE(hostArguments(25100), (std::vector<std::string>{"--host", "25100"}));
        QCOMPARE(hostArguments(7), (std::vector<std::string>{"--host", "7"}));
    }

    // Every text of the page in both languages, the two different, taking the same placeholders.
    void everyTextHasBothLanguages() {
        using Text = const char* OnlineTexts::*;
        // Pointers to members let one loop read the same field from both languages. The list is
        // kept by hand: a text added to OnlineTexts is checked only once it is named here.
        const Text texts[] = {
            &OnlineTexts::page,         &OnlineTexts::host,        &OnlineTexts::join,
            &OnlineTexts::address,      &OnlineTexts::port,        &OnlineTexts::hostButton,
            &OnlineTexts::joinButton,   &OnlineTexts::cancel,      &OnlineTexts::idle,
            &OnlineTexts::starting,     &OnlineTexts::waiting,     &OnlineTexts::openPort,
            &OnlineTexts::connecting,   &OnlineTexts::connected,   &OnlineTexts::roundTrip,
            &OnlineTexts::refusedOther, &OnlineTexts::failedOther, &OnlineTexts::endedOther,
            &OnlineTexts::unknown,      &OnlineTexts::cancelling,  &OnlineTexts::cancelled,
            &OnlineTexts::gameEnded,    &OnlineTexts::noAddress,   &OnlineTexts::badAddress,
        };
        std::vector<std::pair<const char*, const char*>> pairs;
        for (const Text text : texts)
            pairs.push_back({czechOnlineTexts.*text, englishOnlineTexts.*text});
        // The texts of the codes are arrays, walked up to their counts, so a code added to a count
        // is checked without touching this test. A sentence left out at the end of an array is a
        // null pointer, which the check below reports.
        for (int code = 0; code < refusedCodeCount; ++code)
            pairs.push_back({czechOnlineTexts.refused[code], englishOnlineTexts.refused[code]});
        for (int code = 0; code < failedCodeCount; ++code)
            pairs.push_back({czechOnlineTexts.failed[code], englishOnlineTexts.failed[code]});
        for (int code = 0; code < endedCodeCount; ++code)
            pairs.push_back({czechOnlineTexts.ended[code], englishOnlineTexts.ended[code]});
        // Port is a Czech word as well.
        const QSet<QString> alike = {"Port:"};
        for (const auto& [czech, english] : pairs) {
            // Null and empty are ruled out before the texts are converted and compared. The
            // message takes whichever of the two is not null, because it is printed when the check
            // fails.
            QVERIFY2(czech && *czech && english && *english, english ? english : czech ? czech : "(none)");
            const QString cs = QString::fromUtf8(czech);
            const QString en = QString::fromUtf8(english);
            // Equal texts usually mean that one was not translated; the few words that are rightly
            // the same must be listed in alike.
            QVERIFY2(cs != en || alike.contains(en), czech);
            // A placeholder found in one language alone would lose a value there or leave a %2
            // standing in the sentence.
            QVERIFY2(placeholders(cs) == placeholders(en), czech);
        }
    }

    // Each status in each language: its own sentence, the details in it, nothing left unfilled.
    void everyStatusIsWorded_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("czech");
        QTest::addColumn<QString>("english");
        // The port stands in three places of the sentence, and all of them must be filled.
        QTest::newRow("waiting")
            << QByteArray("online waiting 25100")
            << "Čekám na soupeře na portu 25100.\nPošli soupeři adresu tohoto počítače a port 25100. "
               "Dostane se k tobě, jen když je UDP port 25100 otevřený ve firewallu a za routerem "
               "přesměrovaný na tento počítač."
            << "Waiting for the other player on port 25100.\nSend the other player this computer's "
               "address and port 25100. They reach you only if UDP port 25100 is open in your "
               "firewall and, behind a router, forwarded to this computer.";
        // Filling one value after another would take the %2 in the address for the place of the
        // port and give "a25200b". Address and port have to go in together.
        QTest::newRow("connecting, an address with a %")
            << QByteArray("online connecting a%2b 25200") << "Připojuji se k a%2b, port 25200…"
            << "Connecting to a%2b, port 25200…";
        QTest::newRow("connected") << QByteArray("online connected 42") << "Spojeno, hraje se."
                                   << "Connected: the match is on.";
        QTest::newRow("version, the other's in the sentence")
            << QByteArray("online refused version 1.3") << "Odmítnuto: soupeř má jinou verzi hry (1.3)."
            << "Refused: the other player's game is another version (1.3).";
        // With no details in the line, a question mark fills the place that the sentence keeps for
        // them.
        QTest::newRow("version, none given")
            << QByteArray("online refused version") << "Odmítnuto: soupeř má jinou verzi hry (?)."
            << "Refused: the other player's game is another version (?).";
        // This sentence has no place for details, so they are added after it in brackets and are
        // not lost.
        QTest::newRow("busy, details after it")
            << QByteArray("online refused busy Petr") << "Odmítnuto: hostitel už soupeře má. (Petr)"
            << "Refused: the host has its other player already. (Petr)";
        QTest::newRow("level") << QByteArray("online refused level")
                               << "Odmítnuto: s levelem hostitele hrát nelze."
                               << "Refused: the host's level cannot be played.";
        QTest::newRow("cancelled") << QByteArray("online refused cancelled")
                                   << "Čekání jsi zrušil ve hře klávesou Esc."
                                   << "You cancelled the waiting with Escape in the game.";
        // A code without a sentence of its own is quoted together with its details after the
        // general words for a refusal.
        QTest::newRow("refused, unknown code")
            << QByteArray("online refused banned for good") << "Odmítnuto: banned for good"
            << "Refused: banned for good";
        QTest::newRow("port") << QByteArray("online failed port")
                              << "Na tomto portu nelze čekat: nejspíš ho už používá jiný program."
                              << "Cannot wait on this port: another program is probably using it.";
        QTest::newRow("address") << QByteArray("online failed address no.such.host")
                                 << "Adresu no.such.host nelze najít ani přečíst."
                                 << "The address no.such.host cannot be found or read.";
        // The 10 seconds are part of the text and do not come from the line, which carries no
        // number.
        QTest::newRow("unreachable")
            << QByteArray("online failed unreachable")
            << "Hostitel 10 sekund neodpovídá. Zkontroluj adresu a jestli má otevřený UDP port."
            << "No answer from the host for 10 seconds. Check the address, and that the "
               "host's UDP port is open.";
        // The word level is a code of both refused and failed, with different sentences, so a code
        // means something only together with its state.
        QTest::newRow("level, the host's own unreadable")
            << QByteArray("online failed level maps/gone.map")
            << "Level maps/gone.map nelze přečíst ani hrát: vyber na stránce Hra jiný."
            << "The level maps/gone.map cannot be read or played: choose another on the Game page.";
        QTest::newRow("failed, unknown code") << QByteArray("online failed cable") << "Nepodařilo se: cable"
                                              << "Failed: cable";
        QTest::newRow("over") << QByteArray("online ended over") << "Zápas skončil: hráč dosáhl skóre."
                              << "The match is over: a player reached the kill limit.";
        QTest::newRow("escape") << QByteArray("online ended escape") << "Zápas jsi ukončil klávesou Esc."
                                << "You ended the match with Escape.";
        QTest::newRow("peer-escape") << QByteArray("online ended peer-escape")
                                     << "Soupeř ukončil zápas klávesou Esc."
                                     << "The other player ended the match with Escape.";
        QTest::newRow("peer-lost")
            << QByteArray("online ended peer-lost")
            << "Spojení se ztratilo: od soupeře 5 sekund nic nepřišlo. Záznam zápasu zůstal."
            << "The connection was lost: nothing came from the other player for 5 seconds. "
               "The replay is kept.";
        QTest::newRow("desync")
            << QByteArray("online ended desync 1234")
            << "Zápas se zastavil: hry se od snímku 1234 rozcházejí. Oba záznamy zůstaly."
            << "The match stopped: the two games went apart at frame 1234. Both replays are kept.";
        QTest::newRow("ended, unknown code")
            << QByteArray("online ended timeout 5") << "Zápas skončil: timeout 5"
            << "The match ended: timeout 5";
        QTest::newRow("unknown state") << QByteArray("online paused 3") << "Hra hlásí: paused 3"
                                       << "The game says: paused 3";
    }

    void everyStatusIsWorded() {
        QFETCH(QByteArray, line);
        QFETCH(QString, czech);
        QFETCH(QString, english);
        const std::optional<OnlineStatus> status = parseOnlineLine(line);
        // Stops the row when there is no status, before the optional is dereferenced below.
        QVERIFY(status);
        // The same status is worded twice, with the language chosen by the texts passed in and by
        // nothing else.
        QCOMPARE(describeOnline(*status, czechOnlineTexts), czech);
        QCOMPARE(describeOnline(*status, englishOnlineTexts), english);
    }
};

// No widgets are made here, so the main without a GUI is enough and no display is needed. The moc
// file is included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(LauncherOnlineStatusTest)
#include "launcher_online_status_test.moc"
