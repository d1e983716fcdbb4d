// Reading the game's online status lines, bounded, and writing the arguments that go online.
#include "online_status.h"

namespace {

// Turns the raw bytes of the game's output into whole lines, those lines into statuses, and the
// player's typed address into arguments for the game. StatusLines keeps an unfinished line between
// reads, so one object must see the bytes of one game in order, and rest() closes that run. Each
// finished line then goes through parseOnlineLine, which checks lengths and numbers before it
// fills a status. On the way out, readTypedAddress splits host from port and joinArguments puts
// them together again.
constexpr int longestNumber = 6; // digits of a port or a round trip in milliseconds

// A whole number of at most a few digits, no sign; -1 for anything else.
int number(const QByteArray& text) {
    // At most six digits means at most 999999, so toInt below cannot overflow.
    if (text.isEmpty() || text.size() > longestNumber)
        return -1;
    // toInt alone would accept a sign or surrounding spaces.
    for (const char c : text)
        if (c < '0' || c > '9')
            return -1;
    return text.toInt();
}

// "70000" passes number() but is over 65535, so it gives -1, as 0 does.
int port(const QByteArray& text) {
    const int value = number(text);
    return value >= 1 && value <= 65535 ? value : -1;
}

// What the game wrote, shown as text: control characters could break the line the page shows it in.
QString shown(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = u'?';
    return text;
}

// The index also picks the sentence in describeOnline, so codes and sentences must keep the same
// order; -1 leads to the sentence for other codes.
int codeIn(const char* const* codes, int count, const QByteArray& word) {
    for (int i = 0; i < count; ++i)
        if (word == codes[i])
            return i;
    return -1;
}

} // namespace

// Null means the line is no status line; one with the prefix but an unfitting form still gives a
// status, with its text in word.
std::optional<OnlineStatus> parseOnlineLine(const QByteArray& written) {
    static const QByteArray prefix = "online ";
    const QByteArray line = written.endsWith('\r') ? written.chopped(1) : written;
    if (line.size() > longestStatusLine || !line.startsWith(prefix))
        return std::nullopt;
    const QByteArray rest = line.mid(prefix.size());
    // Two spaces in a row make an empty word, so "waiting  5000" has three words and fits no form.
    // The list has at least one element, even for an empty rest.
    const QList<QByteArray> words = rest.split(' ');
    const QByteArray& state = words[0];
    OnlineStatus status;
    if (state == "waiting" && words.size() == 2 && port(words[1]) > 0) {
        status.state = OnlineState::waiting;
        status.number = port(words[1]);
    } else if (state == "connecting" && words.size() == 3 && !words[1].isEmpty() && port(words[2]) > 0) {
        status.state = OnlineState::connecting;
        status.address = shown(words[1]);
        status.number = port(words[2]);
    } else if ((state == "connected" || state == "rtt") && words.size() == 2 && number(words[1]) >= 0) {
        status.state = state == "rtt" ? OnlineState::roundTrip : OnlineState::connected;
        status.number = number(words[1]);
    } else if ((state == "refused" || state == "failed" || state == "ended") && words.size() >= 2 &&
               !words[1].isEmpty()) {
        // Details are cut from the line, not joined from words, which keeps their inner spacing.
        // For "online failed abc x y" this is 7 + 6 + 1 + 3 = 17, leaving "x y".
        const int codeEnd = prefix.size() + state.size() + 1 + words[1].size();
        status.details = shown(line.mid(codeEnd).trimmed());
        status.word = shown(words[1]);
        if (state == "refused") {
            status.state = OnlineState::refused;
            status.code = codeIn(refusedCodes, refusedCodeCount, words[1]);
        } else if (state == "failed") {
            status.state = OnlineState::failed;
            status.code = codeIn(failedCodes, failedCodeCount, words[1]);
        } else {
            status.state = OnlineState::ended;
            status.code = codeIn(endedCodes, endedCodeCount, words[1]);
        }
    } else {
        status.word = shown(rest.trimmed());
    }
    return status;
}

// "online wai" gives no line and is held; "ting 5000\n" in the next call then completes it.
QList<QByteArray> StatusLines::take(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', from);
        if (!skipping_)
            partial_ += bytes.mid(from, end < 0 ? -1 : end - from);
        // Checked even before a line end is found, so an endless line cannot grow partial_ from
        // read to read.
        if (partial_.size() > longestStatusLine + 1) { // a \r may end it
            partial_.clear();
            skipping_ = true;
        }
        // Must come before the clearing below, or the held start of a line and the skipping would
        // be lost between calls.
        if (end < 0)
            break;
        if (!skipping_)
            lines << partial_;
        partial_.clear();
        skipping_ = false;
        from = end + 1;
    }
    return lines;
}

// Also resets the object, which is why OnlinePage calls it before following a new game.
QByteArray StatusLines::rest() {
    // Within a line too long nothing is held, so its start is no last line.
    const QByteArray last = partial_;
    partial_.clear();
    skipping_ = false;
    return last;
}

std::optional<TypedAddress> readTypedAddress(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty() || text.contains(QChar(u' ')) || text.contains(QChar(u'\t')))
        return std::nullopt;
    TypedAddress address;
    QString portText;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        // Refuses both a missing bracket (-1) and an empty "[]" (1). "[::1]:5000" has it at 4,
        // giving host "::1" and port text "5000".
        if (close < 2)
            return std::nullopt;
        address.host = text.mid(1, close - 1);
        const QString after = text.mid(close + 1);
        if (!after.isEmpty() && !after.startsWith(u':'))
            return std::nullopt;
        portText = after.mid(1);
        // "[::1]:" promises a port and gives none, while "[::1]" is accepted without one.
        if (after.startsWith(u':') && portText.isEmpty())
            return std::nullopt;
    } else if (text.count(u':') == 1) {
        address.host = text.section(u':', 0, 0);
        portText = text.section(u':', 1);
        if (address.host.isEmpty() || portText.isEmpty())
            return std::nullopt;
    } else {
        // Reached with no colon or with several, so "::1:5000" is taken whole as a host; a port
        // after an IPv6 address needs the brackets.
        address.host = text; // a name, an IPv4 address, or an IPv6 address without a port
    }
    if (!portText.isEmpty()) {
        // Characters outside Latin-1 become '?', which number() refuses.
        const int value = port(portText.toLatin1());
        if (value < 0)
            return std::nullopt;
        address.port = value;
    }
    return address;
}

std::vector<std::string> hostArguments(int port) {
    return {"--host", std::to_string(port)};
}

std::vector<std::string> joinArguments(const QString& host, int port) {
    // Brackets keep the colons of an IPv6 host apart from the one before the port: "::1" and 5000
    // give "[::1]:5000".
    const QString shownHost = host.contains(u':') ? "[" + host + "]" : host;
    return {"--join", QString("%1:%2").arg(shownHost).arg(port).toStdString()};
}
