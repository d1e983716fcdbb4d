// The level check's sentences in Czech: the game words its findings in English, and the editor shows the
// ones it knows in the launcher's language.
#pragma once

#include <QString>

// The finding's sentence in Czech, its numbers carried over; a sentence this launcher does not know stays
// as the game wrote it.
QString czechFinding(const QString& english);
