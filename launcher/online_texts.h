// The Online page's texts in Czech and in English.
#pragma once

#include "online_status.h"

struct OnlineTexts {
    const char* page;
    const char* host; // the two ways to play
    const char* join;
    const char* address;
    const char* port;
    const char* hostButton; // what the page's start button does, hosting or joining
    const char* joinButton;
    const char* cancel;
    const char* idle;       // before the first game: what the page is for
    const char* starting;   // the game runs, and has not said anything yet
    const char* waiting;    // %1 the port
    const char* openPort;   // %1 the port, which others must be able to reach
    const char* connecting; // %1 the address, %2 the port
    const char* connected;
    const char* roundTrip; // %1 milliseconds
    // Each code's sentence; a %1 in it takes the details, which otherwise follow in brackets.
    const char* refused[refusedCodeCount];
    const char* failed[failedCodeCount];
    const char* ended[endedCodeCount];
    const char* refusedOther; // %1 the code and its details as the game wrote them
    const char* failedOther;
    const char* endedOther;
    const char* unknown;    // %1 a line the launcher cannot read
    const char* cancelling; // Cancel has asked the game to end
    const char* cancelled;
    const char* gameEnded; // the game ended without saying how the connection went
    const char* noAddress;
    const char* badAddress; // %1 the address
};

extern const OnlineTexts czechOnlineTexts;
extern const OnlineTexts englishOnlineTexts;
