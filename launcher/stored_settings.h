// settings.ini read back as the launcher starts, so that a player finds the choices of the last Start or
// End again.
#pragma once

#include "settings_file.h"

#include <string>
#include <vector>

// The form's choices before anything is read or chosen.
extern const SettingsValues initialSettings;

// The choices held in the text of a settings.ini. Each of the ten values that the launcher itself could
// have written replaces the initial one; any other line, value or missing key leaves the initial value,
// and `refused` gets a line saying which and why. A level path is taken as it stands: whether the file
// is still there is the caller's to ask.
SettingsValues parseStoredSettings(const std::string& text, std::vector<std::string>& refused);
