// The launcher's form: its controls, its two languages and its event handlers.
#include "Unit1.h"

#include "controls_page.h"
#include "controls_texts.h"
#include "editor/editor_texts.h"
#include "editor/level_editor.h"
#include "files/file_read.h"
#include "form_layout.h"
#include "game_start.h"
#include "language_texts.h"
#include "online_page.h"
#include "online_texts.h"
#include "options_file.h"
#include "plain_box.h"
#include "player_choice.h"
#include "replays_page.h"
#include "replays_texts.h"
#include "settings_file.h"
#include "statistics_run.h"
#include "statistics_texts.h"
#include "statistics_view.h"
#include "stored_settings.h"
#include "windows1250.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

TForm1* Form1 = nullptr;

namespace {

constexpr int reapPeriodMs = 1000;

// The replay files of the folder, the newest written first.
QList<QByteArray> replayFiles(const QString& folder) {
    return replayNames(QFile::encodeName(folder));
}

// The volume sliders on the Options page: the pages, and the form with them, grow by this much.
constexpr int volumeRows = 66;
constexpr int volumeTop = 226;
constexpr int volumeRowStep = 33;

// A file of nonsense is noted by its first lines only.
constexpr size_t mostLinesNoted = 6;

// The widest a key hint may grow under its name on the Game page.
constexpr int keyHintRoom = 92;

// The row of person-or-computer boxes pushes everything below it on the Game page down by this much,
// and the form grows by as much.
constexpr int choiceRow = 24;

// The form's width as its pages are drawn; it grows when the tab titles need more.
constexpr int drawnWidth = 218;

// A fighter picture drawn transparent where it has the colour of its bottom-left pixel, the colour the
// pictures are painted on. A picture that cannot be loaded stays empty, and so does its place.
QPixmap loadPicture(const QString& path) {
    QImage image(path);
    if (image.isNull())
        return QPixmap();
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb background = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == background)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QPixmap::fromImage(image);
}

QToolButton* arrowButton(QWidget* page, int x, const char* picture) {
    auto* button = place<QToolButton>(page, x, 80 + choiceRow, 25, 25);
    button->setIcon(QIcon(picture));
    button->setAutoRaise(true);
    return button;
}

QSlider* trackBar(QWidget* page, int x, int y, int w, int minimum, int maximum) {
    auto* bar = place<QSlider>(page, x, y, w, 33);
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(minimum, maximum);
    bar->setTickInterval(10);
    bar->setTickPosition(QSlider::TicksBelow);
    return bar;
}

} // namespace

TForm1::TForm1(const QString& exePath) : exePath_(exePath) {
    CreateControls();
    FormCreate(this);
}

// QWidget's own destructor, which runs after this one, closes a window still open: the pages would hear of
// their hiding (the Controls page then tells the form of its keys) when the form's members are gone. The
// window closes here, while the form is whole.
TForm1::~TForm1() {
    hide();
}

void TForm1::CreateControls() {
    if (!qtCzech_.load("qtbase_cs", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        std::fprintf(stderr, "launcher: Qt's Czech words are not installed; its dialogs stay English\n");
    setWindowTitle("Zarbo");
    setWindowIcon(QIcon(":/gfx/zarbo.png"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont("MS Sans Serif", 8));
    setFixedSize(drawnWidth, 301 + choiceRow + volumeRows);

    Start = place<QPushButton>(this, 24, 272 + choiceRow + volumeRows, 73, 25);
    Konec = place<QPushButton>(this, 120, 272 + choiceRow + volumeRows, 73, 25);
    TabbedNotebook1 = place<QTabWidget>(this, 0, 0, drawnWidth - 1, 241 + choiceRow + volumeRows);
    // Every tab title shows whole (WidenForTabTitles makes room), never behind scroll arrows.
    TabbedNotebook1->setUsesScrollButtons(false);
    TabbedNotebook1->setElideMode(Qt::ElideNone);
    Cesky = place<QRadioButton>(this, 32, 248 + choiceRow + volumeRows, 57, 17);
    Cesky->setText("česky");
    english = place<QRadioButton>(this, 120, 248 + choiceRow + volumeRows, 65, 17);
    english->setText("english");

    OpenDialog2 = new TOpenDialog(this);
    OpenDialog2->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog2->setOption(QFileDialog::HideNameFilterDetails);
    OpenDialog2->setFileMode(QFileDialog::ExistingFile);
    OpenDialog2->setNameFilter("Soubory mapy - *.map (*.map)");

    auto* game = new QWidget;
    TabbedNotebook1->addTab(game, QString());
    Label1 = place<QLabel>(game, 16, 8, 58, 16);
    Label2 = place<QLabel>(game, 127, 8, 58, 16);
    QFont heading = font();
    heading.setPointSize(10);
    heading.setBold(true);
    Label1->setFont(heading);
    Label2->setFont(heading);
    Edit1 = place<QLineEdit>(game, 8, 32, 81, 21);
    Edit2 = place<QLineEdit>(game, 112, 32, 81, 21);
    Label5 = place<QLabel>(game, 16, 56 + choiceRow, 44, 13);
    Label6 = place<QLabel>(game, 112, 56 + choiceRow, 69, 13);
    CreatePlayerChoices(game);
    SpeedButton1 = arrowButton(game, 0, ":/gfx/arrow_left.png");
    Image1 = place<QLabel>(game, 32, 80 + choiceRow, 33, 33);
    SpeedButton3 = arrowButton(game, 72, ":/gfx/arrow_right.png");
    SpeedButton2 = arrowButton(game, 112, ":/gfx/arrow_left.png");
    Image2 = place<QLabel>(game, 144, 80 + choiceRow, 33, 33);
    SpeedButton4 = arrowButton(game, 184, ":/gfx/arrow_right.png");
    Label3 = place<QLabel>(game, 8, 120 + choiceRow, 0, 0);
    ZarboCount = trackBar(game, 8, 136 + choiceRow, 193, 0, 100);
    Level = place<QLabel>(game, 8, 168 + choiceRow, 0, 0);
    Level->setText("Level");
    Button1 = place<QPushButton>(game, 8, 184 + choiceRow, 193, 25);
    Button1->setText("...");
    EditorButton = place<QPushButton>(game, 8, 216 + choiceRow, 193, 25);

    auto* optionsPage = new QWidget;
    TabbedNotebook1->addTab(optionsPage, QString());
    Label4 = place<QLabel>(optionsPage, 8, 8, 0, 0);
    FPSCount = trackBar(optionsPage, 8, 24, 185, 10, 100);
    Zvuky = place<QCheckBox>(optionsPage, 16, 64, 81, 17);
    okno = place<QCheckBox>(optionsPage, 16, 80, 81, 17);
    Image3 = place<QLabel>(optionsPage, 48, 120, 105, 65);
    Image3->setPixmap(QPixmap(":/gfx/logo.png"));
    Label8 = place<QLabel>(optionsPage, 56, 104, 0, 0);
    Label8->setText("Zarbo 1.0");
    Label7 = place<QLabel>(optionsPage, 8, 200, 0, 0);
    Label7->setText("© 2026 Zarbo team");
    WindowScale = place<QComboBox>(optionsPage, 104, 78, 89, 20);
    WindowScale->addItems({QString(), "1×", "2×", "3×"});
    connect(okno, &QCheckBox::toggled, WindowScale, &QWidget::setEnabled);
    SoundVolumeLabel = place<QLabel>(optionsPage, 8, volumeTop, 0, 0);
    SoundVolume = place<QSlider>(optionsPage, 8, volumeTop + 14, 185, 18);
    MusicVolumeLabel = place<QLabel>(optionsPage, 8, volumeTop + volumeRowStep, 0, 0);
    MusicVolume = place<QSlider>(optionsPage, 8, volumeTop + volumeRowStep + 14, 185, 18);
    for (QSlider* volume : {SoundVolume, MusicVolume}) {
        volume->setOrientation(Qt::Horizontal);
        volume->setRange(0, fullVolume);
        volume->setPageStep(10);
        connect(volume, &QSlider::valueChanged, this, [this] { VolumeChange(this); });
    }
    // Without sounds the game plays nothing, loud or soft.
    connect(Zvuky, &QCheckBox::toggled, this, [this](bool on) {
        SoundVolume->setEnabled(on);
        MusicVolume->setEnabled(on);
    });
    Controls = new ControlsPage;
    Controls->KeysChanged = [this] { ShowKeyHints(); };
    TabbedNotebook1->addTab(Controls, QString());
    Replays = new ReplaysPage;
    TabbedNotebook1->addTab(Replays, QString());
    Replays->PlayReplay = [this](const QByteArray& fileName) { PlayReplay(fileName); };
    Replays->Ask = [this](const QString& question) { return AskYesNo(question); };
    Replays->Tell = [this](const QString& text) { ShowMessage(text); };
    Replays->ShowStatistics = [this](const QByteArray& fileName) { ShowReplayStatistics(fileName); };
    Online = new OnlinePage;
    TabbedNotebook1->addTab(Online, QString());
    Online->StartGame = [this](const std::vector<std::string>& arguments, bool hosting) {
        return StartMatch(arguments, hosting); // a joiner plays the host's level
    };
    Online->Tell = [this](const QString& text) { ShowMessage(text); };
    // The list is read again whenever the page is opened: a game may have added a match meanwhile.
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this, [this] {
        if (TabbedNotebook1->currentWidget() == Replays)
            Replays->Refresh();
    });

    for (QWidget* fixedText :
         std::initializer_list<QWidget*>{Level, Label8, Label7, Cesky, english})
        growToFitText(fixedText);

    connect(Start, &QPushButton::clicked, this, [this] { StartClick(Start); });
    connect(Konec, &QPushButton::clicked, this, [this] { KonecClick(Konec); });
    connect(Cesky, &QRadioButton::toggled, this, [this] { CeskyClick(Cesky); });
    connect(english, &QRadioButton::toggled, this, [this] { englishClick(english); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(SpeedButton2); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(SpeedButton3); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(SpeedButton4); });
    connect(ZarboCount, &QSlider::valueChanged, this, [this] { ZarboCountChange(ZarboCount); });
    connect(FPSCount, &QSlider::valueChanged, this, [this] { FPSCountChange(FPSCount); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(EditorButton, &QPushButton::clicked, this, [this] { EditorButtonClick(EditorButton); });

    // Enter on a focused push button presses it; anywhere else Enter starts the game (keyPressEvent).
    for (QPushButton* button : {Start, Konec, Button1, EditorButton})
        button->setAutoDefault(true);
    // Tab walks the controls as they are read: down the page, then the language, then the buttons. A
    // level box is passed over while its player is a person, since it is hidden then.
    QWidget* const tabOrder[] = {Edit1,      Edit2,        Steering1,    Steering2,      Skill1,
                                 Skill2,     SpeedButton1, SpeedButton3, SpeedButton2,   SpeedButton4,
                                 ZarboCount, Button1,      EditorButton, FPSCount,       Zvuky,
                                 okno,       WindowScale,  SoundVolume,  MusicVolume,    Cesky,
                                 english,    Start,        Konec,        TabbedNotebook1};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Ctrl+Tab and Ctrl+Shift+Tab walk the pages from any control: a box or a list would take them for
    // a search by letter, and the walk would stop at its page.
    const struct {
        QKeyCombination keys;
        int step;
    } pageSteps[] = {{Qt::CTRL | Qt::Key_Tab, 1}, {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1}};
    for (const auto& [keys, step] : pageSteps) {
        auto* shortcut = new QShortcut(QKeySequence(keys), this);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            const int pages = TabbedNotebook1->count();
            TabbedNotebook1->setCurrentIndex((TabbedNotebook1->currentIndex() + step + pages) % pages);
        });
    }

    // Games that have ended are collected now and then, so none lingers as a zombie.
    auto* reaper = new QTimer(this);
    connect(reaper, &QTimer::timeout, this, [this] {
        if (reapFinishedGames() == 0 && matchRuns_)
            ShowNewMatchStatistics();
    });
    reaper->start(reapPeriodMs);
    WidenForTabTitles();
}

// The tab titles need more than the drawn width in this font, at least in one language: the form
// grows to show them whole in both, so it keeps its size when the language changes, and every page's
// controls and the bottom row move right by half the growth to stay in the middle.
void TForm1::WidenForTabTitles() {
    const char* const titles[][5] = {
        {czechTexts.gamePage, czechTexts.optionsPage, czechControlsTexts.page, czechReplaysTexts.page,
         czechOnlineTexts.page},
        {englishTexts.gamePage, englishTexts.optionsPage, englishControlsTexts.page, englishReplaysTexts.page,
         englishOnlineTexts.page},
    };
    const QWidget* pages[] = {TabbedNotebook1->widget(0), TabbedNotebook1->widget(1), Controls, Replays,
                              Online};
    int widest = 0;
    for (const auto& language : titles) {
        for (int page = 0; page < 5; ++page)
            TabbedNotebook1->setTabText(TabbedNotebook1->indexOf(pages[page]), language[page]);
        widest = std::max(widest, TabbedNotebook1->tabBar()->sizeHint().width());
    }
    // The tab bar starts a couple of pixels in and the notebook's frame takes as much on the right.
    const int grown = std::max(0, widest + 6 - drawnWidth);
    const int shift = (grown + 1) / 2;
    setFixedSize(drawnWidth + grown, height());
    TabbedNotebook1->resize(TabbedNotebook1->width() + grown, TabbedNotebook1->height());
    for (int page = 0; page < TabbedNotebook1->count(); ++page)
        for (QWidget* control :
             TabbedNotebook1->widget(page)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            control->move(control->x() + shift, control->y());
    for (QWidget* control : std::initializer_list<QWidget*>{Start, Konec, Cesky, english})
        control->move(control->x() + shift, control->y());
}

// The steering row sits under the names; each level box takes the place of its player's keys.
void TForm1::CreatePlayerChoices(QWidget* page) {
    Steering1 = steeringBox(page, 8, 56);
    Steering2 = steeringBox(page, 112, 56);
    Skill1 = skillBox(page, 8, 56 + choiceRow);
    Skill2 = skillBox(page, 112, 56 + choiceRow);
    for (QComboBox* steering : {Steering1, Steering2})
        connect(steering, &QComboBox::currentIndexChanged, this, [this] { ShowKeysOrSkills(); });
}

void TForm1::ShowKeysOrSkills() {
    showKeysOrSkill(Steering1, Label5, Skill1);
    showKeysOrSkill(Steering2, Label6, Skill2);
}

// Today's keys keep the form's own hints; chosen keys or a pad are named instead, cut to the hint's room.
void TForm1::ShowKeyHints() {
    const char* const todays[2] = {"a,w,d,tab", "up,right,left,ctrl"};
    QLabel* const hints[2] = {Label5, Label6};
    for (int player = 0; player < 2; ++player) {
        const QString chosen = Controls->ChosenKeys(player);
        const QString text = chosen.isEmpty() ? QString(todays[player]) : chosen;
        QLabel* hint = hints[player];
        hint->setText(hint->fontMetrics().elidedText(text, Qt::ElideRight, keyHintRoom));
        hint->setToolTip(text);
        growToFitText(hint);
    }
}

void TForm1::FormCreate(QObject*) {
    ExeDir = QFileInfo(exePath_).absolutePath();
    Replays->Folder = ExeDir + "/replays";
    OpenDialog2->setDirectory(ExeDir + "/maps");
    // Relative to the current directory at start, as the game folder is when the launcher runs there.
    for (int i = 0; i < 3; ++i)
        Pictures[i] = loadPicture(QString("gfx/pict%1.bmp").arg(i + 1));
    ShowSettings(StoredSettings());
    StoredOptions = readOptionsFile(ExeDir);
    const Options& stored = StoredOptions.inUse.options;
    WindowScale->setCurrentIndex(stored.windowScale);
    SoundVolume->setValue(stored.soundVolume);
    MusicVolume->setValue(stored.musicVolume);
    Replays->Keep->setValue(stored.keptReplays);
    Replays->Prune();
    Replays->Refresh();
    Controls->ShowOptions(stored);
    Controls->GameFolder = ExeDir;
    Online->GameFolder = ExeDir;
    Online->ShowChoice(stored.online);
    showChoice(stored.players[0], Steering1, Skill1);
    showChoice(stored.players[1], Steering2, Skill2);
    ShowKeysOrSkills();
    Edit1->setFocus();
    ApplyTexts(CurrentTexts());
}

SettingsValues TForm1::StoredSettings() const {
    const std::optional<std::string> text = readFileStart(QFile::encodeName(ExeDir + "/settings.ini").constData());
    if (!text)
        return initialSettings;
    std::vector<std::string> refused;
    SettingsValues stored = parseStoredSettings(*text, refused);
    const QString level = QFile::decodeName(QByteArray::fromStdString(stored.levelPath));
    // A relative path is the game's, read from the game folder.
    if (!level.isEmpty() && !QFileInfo(QDir(ExeDir), level).isFile()) {
        refused.push_back("the level " + stored.levelPath + " is not a file any more");
        stored.levelPath.clear();
    }
    // Not the player's concern in a box: the form simply starts from the first values there.
    for (const std::string& why : refused)
        std::fprintf(stderr, "launcher: settings.ini: %s; the first value is kept\n", why.c_str());
    return stored;
}

void TForm1::ShowSettings(const SettingsValues& values) {
    Edit1->setText(QString::fromStdString(fromWindows1250(values.name1)));
    Edit2->setText(QString::fromStdString(fromWindows1250(values.name2)));
    PictureNo1 = values.image1;
    PictureNo2 = values.image2;
    ShowPicture(Image1, PictureNo1);
    ShowPicture(Image2, PictureNo2);
    OpenDialog2->FileName = QFile::decodeName(QByteArray::fromStdString(values.levelPath));
    if (!OpenDialog2->FileName.isEmpty())
        showElided(Button1, QFileInfo(OpenDialog2->FileName).fileName());
    Button1->setToolTip(OpenDialog2->FileName);
    ZarboCount->setValue(values.killLimit);
    FPSCount->setValue(values.fps);
    Zvuky->setChecked(values.soundsOn);
    SoundVolume->setEnabled(values.soundsOn);
    MusicVolume->setEnabled(values.soundsOn);
    okno->setChecked(values.windowed);
    WindowScale->setEnabled(values.windowed);
    (values.language == 1 ? english : Cesky)->setChecked(true);
}

const LanguageTexts& TForm1::CurrentTexts() const {
    return Cesky->isChecked() ? czechTexts : englishTexts;
}

void TForm1::ApplyTexts(const LanguageTexts& texts) {
    // Qt's dialogs follow the form's language; without Debian's translations they stay English.
    if (&texts == &czechTexts)
        QCoreApplication::installTranslator(&qtCzech_);
    else
        QCoreApplication::removeTranslator(&qtCzech_);
    Label1->setText(texts.player1);
    Label2->setText(texts.player2);
    TabbedNotebook1->setTabText(0, texts.gamePage);
    TabbedNotebook1->setTabText(1, texts.optionsPage);
    const ReplaysTexts& replaysTexts = &texts == &czechTexts ? czechReplaysTexts : englishReplaysTexts;
    TabbedNotebook1->setTabText(TabbedNotebook1->indexOf(Replays), replaysTexts.page);
    Replays->ApplyTexts(replaysTexts, StatisticsTextsNow().button);
    Start->setText(texts.start);
    Konec->setText(texts.konec);
    Zvuky->setText(texts.sounds);
    okno->setText(texts.windowed);
    WindowScale->setItemText(0, texts.largestWindow);
    WindowScale->setToolTip(texts.windowSize);
    const ControlsTexts& controlsTexts = &texts == &czechTexts ? czechControlsTexts : englishControlsTexts;
    TabbedNotebook1->setTabText(TabbedNotebook1->indexOf(Controls), controlsTexts.page);
    Controls->ApplyTexts(controlsTexts, texts.player1, texts.player2);
    Controls->FileNote->setText(OptionsNote(texts, controlsTexts));
    const OnlineTexts& onlineTexts = &texts == &czechTexts ? czechOnlineTexts : englishOnlineTexts;
    TabbedNotebook1->setTabText(TabbedNotebook1->indexOf(Online), onlineTexts.page);
    Online->ApplyTexts(onlineTexts);
    // A narrowed tab names its page in full under the pointer.
    for (int page = 0; page < TabbedNotebook1->count(); ++page)
        TabbedNotebook1->setTabToolTip(page, TabbedNotebook1->tabText(page));
    for (QWidget* control : std::initializer_list<QWidget*>{Label1, Label2, Start, Konec, Zvuky, okno})
        growToFitText(control);
    const EditorTexts& editorTexts = &texts == &czechTexts ? czechEditorTexts : englishEditorTexts;
    EditorButton->setText(editorTexts.open);
    if (Editor)
        Editor->ApplyTexts(editorTexts);
    nameChoices(Steering1, Skill1, texts);
    nameChoices(Steering2, Skill2, texts);
    FPSCountChange(this);
    ZarboCountChange(this);
    VolumeChange(this);
}

void TForm1::CeskyClick(QObject*) {
    if (Cesky->isChecked())
        ApplyTexts(czechTexts);
}

void TForm1::englishClick(QObject*) {
    if (english->isChecked())
        ApplyTexts(englishTexts);
}

// Stretched to the picture's place pixel for pixel, so the small pixel-art fighters stay crisp.
void TForm1::ShowPicture(QLabel* image, int number) {
    const QPixmap& picture = Pictures[number - 1];
    image->setPixmap(picture.isNull()
                         ? picture
                         : picture.scaled(image->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// Steps a fighter picture number one back (-1) or forward (+1), stopping at 1 and at 3, and shows it.
void TForm1::StepPicture(int& number, int step, QLabel* image) {
    if ((step < 0 && number > 1) || (step > 0 && number < 3))
        number += step;
    ShowPicture(image, number);
}

void TForm1::SpeedButton1Click(QObject*) {
    StepPicture(PictureNo1, -1, Image1);
}

void TForm1::SpeedButton3Click(QObject*) {
    StepPicture(PictureNo1, +1, Image1);
}

void TForm1::SpeedButton2Click(QObject*) {
    StepPicture(PictureNo2, -1, Image2);
}

void TForm1::SpeedButton4Click(QObject*) {
    StepPicture(PictureNo2, +1, Image2);
}

void TForm1::ZarboCountChange(QObject*) {
    Label3->setText(CurrentTexts().killLimit + QString::number(ZarboCount->value()));
    growToFitText(Label3);
}

void TForm1::VolumeChange(QObject*) {
    SoundVolumeLabel->setText(QString(CurrentTexts().soundVolume).arg(SoundVolume->value()));
    MusicVolumeLabel->setText(QString(CurrentTexts().musicVolume).arg(MusicVolume->value()));
    growToFitText(SoundVolumeLabel);
    growToFitText(MusicVolumeLabel);
}

void TForm1::FPSCountChange(QObject*) {
    Label4->setText(CurrentTexts().fps + QString::number(FPSCount->value()));
    growToFitText(Label4);
}

// The button names the file; its tooltip and the settings get the whole path. A file the game could not
// open is refused at once and the earlier choice stays, as after a cancel.
void TForm1::Button1Click(QObject*) {
    const QString chosen = ExecuteOpenDialog();
    const QString problem = chosen.isEmpty() ? QString() : LevelProblem(chosen);
    if (!problem.isEmpty())
        ShowMessage(problem);
    if (!chosen.isEmpty() && problem.isEmpty()) {
        OpenDialog2->FileName = chosen;
        showElided(Button1, QFileInfo(chosen).fileName());
    } else {
        Button1->setText("...");
    }
    Button1->setToolTip(OpenDialog2->FileName);
}

void TForm1::EditorButtonClick(QObject*) {
    if (!Editor) {
        Editor = new LevelEditor(ExeDir, this);
        Editor->GameLevel = [this] { return OpenDialog2->FileName; };
        // A tried level is played as Start plays, on that file in place of settings.ini's level.
        Editor->PlayLevel = [this](const QString& path) {
            return StartMatch({"--map", QFile::encodeName(path).toStdString()}, false).pid >= 0;
        };
        Editor->ApplyTexts(Cesky->isChecked() ? czechEditorTexts : englishEditorTexts);
    }
    Editor->show();
    Editor->raise();
    Editor->activateWindow();
}

// Why the game could not open this level file from settings.ini, or "" when it can: the path is read up
// to the line end, into a field of a fixed size.
QString TForm1::LevelProblem(const QString& path) const {
    if (path.contains('\n') || path.contains('\r'))
        return CurrentTexts().levelLineBreak;
    const qsizetype bytes = QFile::encodeName(path).size();
    if (bytes > longestLevelPath)
        return QString(CurrentTexts().levelTooLong).arg(bytes).arg(longestLevelPath);
    return QString();
}

bool TForm1::WriteSettings() {
    const std::optional<std::string> name1 = nameForGame(Edit1->text().toStdString());
    const std::optional<std::string> name2 = nameForGame(Edit2->text().toStdString());
    const QString problem = !name1   ? QString(CurrentTexts().nameNotWindows1250).arg(Edit1->text())
                            : !name2 ? QString(CurrentTexts().nameNotWindows1250).arg(Edit2->text())
                                     : LevelProblem(OpenDialog2->FileName);
    if (!problem.isEmpty()) {
        ShowMessage(problem);
        return false;
    }
    const SettingsValues values = {
        *name1,
        PictureNo1,
        *name2,
        PictureNo2,
        QFile::encodeName(OpenDialog2->FileName).toStdString(),
        ZarboCount->value(),
        FPSCount->value(),
        Zvuky->isChecked(),
        okno->isChecked(),
        Cesky->isChecked() ? 0 : 1,
    };
    // options.ini first: when it cannot be written, settings.ini stays as it was too.
    return WriteOptions() &&
           ReportWrite(replaceSettingsFile(QFile::encodeName(ExeDir).toStdString(), formatSettings(values)),
                       "settings.ini");
}

bool TForm1::WriteOptions() {
    Options chosen = StoredOptions.inUse.options;
    storeChoice(Steering1, Skill1, chosen.players[0]);
    storeChoice(Steering2, Skill2, chosen.players[1]);
    Controls->TakeOptions(chosen);
    chosen.windowScale = WindowScale->currentIndex();
    chosen.soundVolume = SoundVolume->value();
    chosen.musicVolume = MusicVolume->value();
    chosen.keptReplays = Replays->Keep->value();
    Online->TakeChoice(chosen.online);
    return ReportWrite(writeOptionsFile(ExeDir, StoredOptions, chosen), "options.ini");
}

// What the Controls page says of options.ini as read at start: why it cannot be read, or the first lines
// the game does not use; "" when all is well.
QString TForm1::OptionsNote(const LanguageTexts& texts, const ControlsTexts& controlsTexts) const {
    if (const int fault = StoredOptions.readFault) {
        const char* words =
            fault == EACCES || fault == EPERM ? texts.readPermission : writeErrorWords(texts, fault);
        return QString(controlsTexts.unreadable)
            .arg(words ? words : QString::fromLocal8Bit(std::strerror(fault)));
    }
    const std::vector<int>& unused = StoredOptions.inUse.unusedLines;
    if (unused.empty())
        return QString();
    QStringList numbers;
    for (size_t i = 0; i < unused.size() && i < mostLinesNoted; ++i)
        numbers << QString::number(unused[i]);
    if (unused.size() > mostLinesNoted)
        numbers << "…";
    return QString(controlsTexts.unusedLines).arg(numbers.join(", "));
}

// True after a good write (`error` 0); else says in a message box which file could not be written and why.
bool TForm1::ReportWrite(int error, const QString& file) {
    if (error == 0)
        return true;
    const char* words = writeErrorWords(CurrentTexts(), error);
    ShowMessage(QString(CurrentTexts().cannotWrite)
                    .arg(ExeDir + "/" + file, words ? words : QString::fromLocal8Bit(std::strerror(error))));
    return false;
}

void TForm1::StartClick(QObject*) {
    StartMatch({}, true);
}

GameStart TForm1::StartMatch(const std::vector<std::string>& arguments, bool needsLevel) {
    GameStart refused;
    if (needsLevel && OpenDialog2->FileName.isEmpty()) {
        ShowMessage(CurrentTexts().noLevel);
        return refused;
    }
    // A second game would take over the running game's output files and settings.
    if (GameRuns() || !WriteSettings())
        return refused;
    const QList<QByteArray> before = replayFiles(Replays->Folder);
    const GameStart start = RunGame(arguments);
    if (start.pid >= 0) {
        matchRuns_ = true;
        replaysBefore_ = before;
    }
    return start;
}

const StatisticsTexts& TForm1::StatisticsTextsNow() const {
    return Cesky->isChecked() ? czechStatisticsTexts : englishStatisticsTexts;
}

void TForm1::ShowReplayStatistics(const QByteArray& fileName) {
    const QByteArray path = QFile::encodeName(Replays->Folder) + '/' + fileName;
    const std::optional<FileStamp> stamp = fileStamp(path);
    const auto show = [this, fileName](const QByteArray& output) {
        const StatisticsTable table = parseStatistics(output, StatisticsTextsNow());
        if (!table.failure.isEmpty())
            ShowMessage(table.failure);
        else
            ShowStatistics(QString(StatisticsTextsNow().title).arg(QFile::decodeName(fileName)), table);
        return table.failure.isEmpty();
    };
    const auto kept = keptStatistics_.constFind(fileName);
    if (stamp && kept != keptStatistics_.constEnd() && kept->stamp == *stamp) {
        show(kept->output);
        return;
    }
    const auto answered = [this, fileName, path, stamp, show](const GameAnswer& answer) {
        statisticsRun_.release()->deleteLater();
        if (!answer.failure.isEmpty())
            ShowMessage(answer.failure);
        // Kept only when the file is still as it was when the game was asked.
        else if (show(answer.output) && stamp && fileStamp(path) == stamp)
            keptStatistics_.insert(fileName, {*stamp, answer.output});
    };
    // A run still under way is stopped by its end here.
    statisticsRun_ = std::make_unique<StatisticsRun>(ExeDir, fileName, StatisticsTextsNow(), answered);
}

void TForm1::ShowNewMatchStatistics() {
    matchRuns_ = false;
    Replays->Prune();
    Replays->Refresh();
    // The match just played is the file that was not there before it (the newest such, should another
    // program have added one meanwhile); a game that recorded nothing shows nothing.
    for (const QByteArray& file : replayFiles(Replays->Folder))
        if (!replaysBefore_.contains(file)) {
            ShowReplayStatistics(file);
            break;
        }
}

void TForm1::PlayReplay(const QByteArray& fileName) {
    // A replay brings its own settings, but the output files would still be the running game's.
    if (!GameRuns())
        RunGame({"--replay", ("replays/" + fileName).toStdString()});
}

bool TForm1::GameRuns() {
    if (reapFinishedGames() == 0)
        return false;
    ShowMessage(CurrentTexts().gameRunning);
    return true;
}

GameStart TForm1::RunGame(const std::vector<std::string>& arguments) {
    GameStart start;
    start.error = "cannot enter " + ExeDir.toStdString();
    if (QDir::setCurrent(ExeDir))
        start = startGame("Zarbo", arguments);
    if (start.pid < 0) {
        std::fprintf(stderr, "Zarbo: %s\n", start.error.c_str());
        ShowMessage(CurrentTexts().cannotRun);
        return start;
    }
    if (!start.lostLogs.empty()) {
        QStringList lost;
        for (const std::string& name : start.lostLogs)
            lost << QString::fromStdString(name);
        ShowMessage(QString(CurrentTexts().logLost).arg(lost.join(", ")));
    }
    return start;
}

void TForm1::KonecClick(QObject*) {
    if (!WriteSettings())
        return;
    written_ = true;
    close();
}

// Closed by its close box or Escape, the form keeps the choices as End does; when they cannot be written
// the box has said why, and the form closes all the same, as a close box promises.
void TForm1::closeEvent(QCloseEvent* event) {
    // The editor's unsaved level is asked about first; a cancel there keeps the launcher open.
    if (Editor && Editor->isVisible() && !Editor->close()) {
        event->ignore();
        return;
    }
    // A game still working out statistics is stopped: no one is left to see them.
    statisticsRun_.reset();
    if (!written_)
        WriteSettings();
    written_ = true;
    event->accept();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        StartClick(Start);
    else if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void TForm1::ShowMessage(const QString& text) {
    plainBox(this, QMessageBox::Warning, text, QMessageBox::Ok)->exec();
}

void TForm1::ShowStatistics(const QString& title, const StatisticsTable& table) {
    // A match that followed the one shown keeps the keys its player steers with.
    showStatisticsDialog(this, title, table,
                         reapFinishedGames() > 0 ? StatisticsFocus::leave : StatisticsFocus::take);
}

bool TForm1::AskYesNo(const QString& text) {
    return plainBox(this, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No)->exec() ==
           QMessageBox::Yes;
}

QString TForm1::ExecuteOpenDialog() {
    const int answer = OpenDialog2->exec();
    // A name typed into the dialog leaves its completer's list open over the form after the dialog has
    // closed, taking the next click; it goes with the dialog.
    for (QCompleter* completer : OpenDialog2->findChildren<QCompleter*>())
        if (completer->popup())
            completer->popup()->hide();
    if (answer != QDialog::Accepted || OpenDialog2->selectedFiles().isEmpty())
        return QString();
    return OpenDialog2->selectedFiles().first();
}
