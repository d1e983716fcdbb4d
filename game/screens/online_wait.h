// The plain screen of an online match before it starts: waiting for the other player, reaching the
// host, getting the match ready; in the language of the settings, with Escape to cancel.
#pragma once

#include <string>

enum class OnlineWait {
    hosting,  // `where` is the port listened on
    joining,  // `where` is the host as given
    starting, // connected; the match is being got ready
};

// Draws the screen for the stage and shows it.
void showOnlineWait(OnlineWait stage, const std::string& where);

// Takes the events that came since the last look (a request to close the game ends it as ever); true
// when Escape went down among them.
bool escapeWhileWaiting();
