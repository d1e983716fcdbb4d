// The Online page: the choice of hosting or joining, the game started for it, and stdout.txt followed
// as the game writes it, its status lines shown as they come.
#include "online_page.h"

#include "form_layout.h"
#include "online_texts.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <csignal>

namespace {

constexpr int followPeriodMs = 100;
// A game asked to end by Cancel gets this long before it is killed.
constexpr int killAfterMs = 3000;
// The most of stdout.txt read at one look while the game runs, and once it has ended, so that a game
// that writes a great deal cannot hold the form up.
constexpr qint64 readPerLook = 64 * 1024;
constexpr qint64 readAtEnd = 1024 * 1024;

// A code's sentence with the details the game gave: in its %1, or else after it in brackets.
QString withDetails(const char* sentence, const QString& details) {
    const QString text = QString::fromUtf8(sentence);
    if (text.contains(QLatin1String("%1")))
        return text.arg(details.isEmpty() ? QStringLiteral("?") : details);
    return details.isEmpty() ? text : text + " (" + details + ")";
}

QString codeSentence(const OnlineStatus& status, const char* const* sentences, const char* other) {
    if (status.code >= 0)
        return withDetails(sentences[status.code], status.details);
    return QString::fromUtf8(other).arg((status.word + " " + status.details).trimmed());
}

bool isFinal(const OnlineStatus& status) {
    return status.state == OnlineState::refused || status.state == OnlineState::failed ||
           status.state == OnlineState::ended;
}

} // namespace

QString describeOnline(const OnlineStatus& status, const OnlineTexts& texts) {
    const QString number = QString::number(status.number);
    switch (status.state) {
    case OnlineState::waiting:
        return QString::fromUtf8(texts.waiting).arg(number) + "\n" +
               QString::fromUtf8(texts.openPort).arg(number);
    case OnlineState::connecting:
        return QString::fromUtf8(texts.connecting).arg(status.address, number);
    case OnlineState::connected:
    case OnlineState::roundTrip:
        return QString::fromUtf8(texts.connected);
    case OnlineState::refused:
        return codeSentence(status, texts.refused, texts.refusedOther);
    case OnlineState::failed:
        return codeSentence(status, texts.failed, texts.failedOther);
    case OnlineState::ended:
        return codeSentence(status, texts.ended, texts.endedOther);
    case OnlineState::unknown:
        break;
    }
    return QString::fromUtf8(texts.unknown).arg(status.word);
}

OnlinePage::OnlinePage() : texts_(&czechOnlineTexts) {
    Host = place<QRadioButton>(this, 8, 8, 193, 17);
    Join = place<QRadioButton>(this, 8, 28, 193, 17);
    AddressLabel = place<QLabel>(this, 8, 58, 0, 0);
    Address = place<QLineEdit>(this, 64, 54, 137, 21);
    PortLabel = place<QLabel>(this, 8, 86, 0, 0);
    Port = place<QSpinBox>(this, 64, 82, 73, 21);
    Port->setRange(1, 65535);
    Port->setValue(defaultOnlinePort);
    Address->setMaxLength(longestOnlineAddress);
    AddressLabel->setBuddy(Address);
    PortLabel->setBuddy(Port);
    Start = place<QPushButton>(this, 8, 114, 94, 25);
    Cancel = place<QPushButton>(this, 107, 114, 94, 25);
    Status = place<QLabel>(this, 8, 148, 195, 120);
    RoundTrip = place<QLabel>(this, 8, 272, 195, 16);
    // What the game wrote is shown as it wrote it, never read as markup; and it can be copied.
    for (QLabel* label : {Status, RoundTrip}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    // A group of their own: the form's language buttons take every radio button below the form for theirs,
    // and a click on English could clear this choice instead of Czech.
    auto* ways = new QButtonGroup(this);
    ways->addButton(Host);
    ways->addButton(Join);
    Host->setChecked(true);
    for (QPushButton* button : {Start, Cancel})
        button->setAutoDefault(true);
    follow_ = new QTimer(this);
    follow_->setInterval(followPeriodMs);
    kill_ = new QTimer(this);
    kill_->setSingleShot(true);
    connect(follow_, &QTimer::timeout, this, [this] { Follow(); });
    connect(kill_, &QTimer::timeout, this, [this] {
        if (GameRunning())
            signalGame(game_, SIGKILL);
    });
    connect(Start, &QPushButton::clicked, this, [this] { StartClick(Start); });
    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(Cancel); });
    connect(Host, &QRadioButton::toggled, this, [this] { ShowState(); });
    ShowState();
}

void OnlinePage::ApplyTexts(const OnlineTexts& texts) {
    texts_ = &texts;
    Host->setText(texts.host);
    Join->setText(texts.join);
    AddressLabel->setText(texts.address);
    PortLabel->setText(texts.port);
    Cancel->setText(texts.cancel);
    for (QWidget* label : {static_cast<QWidget*>(AddressLabel), static_cast<QWidget*>(PortLabel)})
        growToFitText(label);
    ShowState();
}

void OnlinePage::ShowChoice(const OnlinePageChoice& choice) {
    (choice.way == OnlineWay::join ? Join : Host)->setChecked(true);
    Address->setText(QString::fromStdString(choice.address));
    Port->setValue(choice.port);
    ShowState();
}

void OnlinePage::TakeChoice(OnlinePageChoice& choice) const {
    choice.way = Join->isChecked() ? OnlineWay::join : OnlineWay::host;
    const std::string address = Address->text().trimmed().toStdString();
    choice.address = keepableOnlineAddress(address) ? address : std::string();
    choice.port = Port->value();
}

void OnlinePage::StartClick(QObject*) {
    if (GameRunning())
        return;
    const bool hosting = Host->isChecked();
    std::vector<std::string> arguments;
    if (hosting) {
        arguments = hostArguments(Port->value());
    } else {
        const std::optional<TypedAddress> typed = readTypedAddress(Address->text());
        if (!typed) {
            const QString address = Address->text().trimmed();
            Tell(address.isEmpty() ? QString::fromUtf8(texts_->noAddress)
                                   : QString::fromUtf8(texts_->badAddress).arg(address));
            return;
        }
        // A port typed with the address moves to the port box, so the page shows what the game is given.
        if (typed->port)
            Port->setValue(*typed->port);
        Address->setText(typed->host);
        arguments = joinArguments(typed->host, Port->value());
    }
    const GameStart start = StartGame(arguments, hosting);
    if (start.pid < 0)
        return;
    game_ = start.pid;
    startedOnce_ = true;
    cancelled_ = false;
    last_.reset();
    roundTrip_ = -1;
    lines_.rest(); // what an earlier game left without its line end is not this one's
    output_.close();
    // Where the game's output goes nowhere, stdout.txt still holds an earlier game's lines: unread.
    const bool reached =
        std::find(start.lostLogs.begin(), start.lostLogs.end(), "stdout.txt") == start.lostLogs.end();
    output_.setFileName(GameFolder + "/stdout.txt");
    if (reached)
        output_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    follow_->start();
    ShowState();
}

void OnlinePage::CancelClick(QObject*) {
    if (!GameRunning() || cancelled_)
        return;
    cancelled_ = true;
    signalGame(game_, SIGTERM);
    kill_->start(killAfterMs);
    ShowState();
}

void OnlinePage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (Start->isEnabled())
            StartClick(this);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OnlinePage::Follow() {
    // Whether the game still runs is asked before reading, so that all it wrote before its end is read.
    const bool running = gameRuns(game_);
    const qint64 most = running ? readPerLook : readAtEnd;
    if (output_.isOpen())
        for (const QByteArray& line : lines_.take(output_.read(most)))
            TakeLine(line);
    if (!running)
        Finish();
}

void OnlinePage::TakeLine(const QByteArray& line) {
    const std::optional<OnlineStatus> status = parseOnlineLine(line);
    if (!status)
        return;
    if (status->state == OnlineState::connected || status->state == OnlineState::roundTrip)
        roundTrip_ = status->number;
    if (status->state != OnlineState::roundTrip)
        last_ = status;
    ShowState();
}

void OnlinePage::Finish() {
    // A last line the game wrote without its line end counts as well.
    if (const QByteArray last = lines_.rest(); !last.isEmpty())
        TakeLine(last);
    output_.close();
    follow_->stop();
    kill_->stop();
    game_ = -1;
    ShowState();
}

void OnlinePage::ShowState() {
    const OnlineTexts& texts = *texts_;
    const bool running = GameRunning();
    QString text;
    if (cancelled_)
        text = QString::fromUtf8(running ? texts.cancelling : texts.cancelled);
    else if (last_ && (running || isFinal(*last_)))
        text = describeOnline(*last_, texts);
    else if (running)
        text = QString::fromUtf8(texts.starting);
    else
        text = QString::fromUtf8(startedOnce_ ? texts.gameEnded : texts.idle);
    Status->setText(text);
    const bool connected = running && !cancelled_ && last_ && last_->state == OnlineState::connected;
    RoundTrip->setText(connected && roundTrip_ >= 0 ? QString::fromUtf8(texts.roundTrip).arg(roundTrip_)
                                                    : QString());
    Start->setText(Host->isChecked() ? texts.hostButton : texts.joinButton);
    Start->setEnabled(!running);
    Cancel->setEnabled(running && !cancelled_);
    for (QWidget* choice :
         {static_cast<QWidget*>(Host), static_cast<QWidget*>(Join), static_cast<QWidget*>(Port)})
        choice->setEnabled(!running);
    Address->setEnabled(!running && Join->isChecked());
}
