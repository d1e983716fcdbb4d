// The person-or-computer box and the level box of one player, in both languages.
#include "player_choice.h"

#include "form_layout.h"
#include "language_texts.h"

#include <QComboBox>
#include <QLabel>

namespace {

// As high as the name boxes above them.
constexpr int boxHeight = 21;
constexpr int boxWidth = 81;

QComboBox* box(QWidget* page, int x, int y, int entries) {
    auto* choice = place<QComboBox>(page, x, y, boxWidth, boxHeight);
    for (int i = 0; i < entries; ++i)
        choice->addItem(QString());
    return choice;
}

} // namespace

QComboBox* steeringBox(QWidget* page, int x, int y) {
    return box(page, x, y, 2);
}

QComboBox* skillBox(QWidget* page, int x, int y) {
    return box(page, x, y, 3);
}

void nameChoices(QComboBox* steering, QComboBox* skill, const LanguageTexts& texts) {
    steering->setItemText(static_cast<int>(Control::keyboard), texts.person);
    steering->setItemText(static_cast<int>(Control::computer), texts.computer);
    skill->setItemText(static_cast<int>(Skill::easy), texts.easy);
    skill->setItemText(static_cast<int>(Skill::normal), texts.normal);
    skill->setItemText(static_cast<int>(Skill::hard), texts.hard);
    growToFitText(steering);
    growToFitText(skill);
}

void showChoice(const PlayerOptions& choice, QComboBox* steering, QComboBox* skill) {
    // A pad player is a person on this page; the Controls page shows the pad.
    steering->setCurrentIndex(choice.control == Control::computer ? 1 : 0);
    skill->setCurrentIndex(static_cast<int>(choice.skill));
}

void storeChoice(const QComboBox* steering, const QComboBox* skill, PlayerOptions& choice) {
    // A person's keyboard or pad is the Controls page's to say; it is asked after this.
    choice.control = steering->currentIndex() == 1 ? Control::computer : Control::keyboard;
    choice.skill = static_cast<Skill>(skill->currentIndex());
}

void showKeysOrSkill(const QComboBox* steering, QLabel* keys, QComboBox* skill) {
    const bool computer = steering->currentIndex() == static_cast<int>(Control::computer);
    keys->setVisible(!computer);
    skill->setVisible(computer);
}
