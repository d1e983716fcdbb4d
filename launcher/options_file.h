// options.ini in the launcher's folder: read with the game's own reader, written with its own writer.
#pragma once

#include "startup/options.h"

#include <string>

// The choices stored in folder/options.ini; the defaults for whatever is missing, unreadable or nonsense.
Options readOptionsFile(const std::string& folder);

// Writes the choices as folder/options.ini through replaceFile; returns 0, or the errno of the failure.
// Choices that are all the defaults make no file where there is none, so a folder where nobody chose
// anything new stays as it always was; a file that is there is always rewritten, so going back to the
// defaults is stored too.
int writeOptionsFile(const std::string& folder, const Options& chosen);
