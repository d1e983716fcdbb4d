// The lines an online match prints on standard output, one for each change of its state, so that the
// launcher can show what is happening: "online waiting 25100", "online connected 62", ...
#pragma once

#include <string>

// Prints "online STATE" or "online STATE DETAILS" as one line and flushes it at once.
void sayOnline(const std::string& state, const std::string& details = "");
