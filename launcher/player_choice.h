// Who steers each player, chosen on the Game page: a person at the keys, or the computer at a level.
#pragma once

#include "files/options.h"

class QComboBox;
class QLabel;
class QWidget;
struct LanguageTexts;

// The box of person or computer, at x, y of the page; its entries come in the order of Control.
QComboBox* steeringBox(QWidget* page, int x, int y);

// The box of the computer's three levels, at x, y of the page; its entries come in the order of Skill.
QComboBox* skillBox(QWidget* page, int x, int y);

// Words the entries of both boxes in the language, keeping what is chosen.
void nameChoices(QComboBox* steering, QComboBox* skill, const LanguageTexts& texts);

// Shows a stored choice in the boxes.
void showChoice(const PlayerOptions& choice, QComboBox* steering, QComboBox* skill);

// Puts what the boxes show into `choice`, leaving the rest of the player's record as it was.
void storeChoice(const QComboBox* steering, const QComboBox* skill, PlayerOptions& choice);

// A person's keys and a computer's level share one place: the one the steering uses is shown.
void showKeysOrSkill(const QComboBox* steering, QLabel* keys, QComboBox* skill);
