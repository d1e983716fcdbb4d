// options.ini beside settings.ini: read at start with the game's own reader, written with the one
// careful writer.
#pragma once

#include "files/options.h"

#include <QString>

// The choices stored in folder/options.ini; the defaults when it is missing, and for every line the
// game would ignore.
Options readOptionsFile(const QString& folder);

// Writes `chosen` as folder/options.ini through replaceFile. Choices that are all the defaults are not
// written when there is no file yet, so a player who never chose anything gets no new file. Returns 0,
// or the errno of the failure.
int writeOptionsFile(const QString& folder, const Options& chosen);
