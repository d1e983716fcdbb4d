// The live match: the frame loop with the players at the screen as its source and the recorder as its
// watcher.
#include "app/live_match.h"

#include "input/controls.h"
#include "match/frame_loop.h"
#include "match/live_clock.h"
#include "match/match.h"
#include "replay/recorder.h"
#include "screens/victory.h"

namespace {

PlayersControls players;
LiveClock matchClock{true};
LiveClock victoryClock{false};
MatchRecording matchRecording;
VictoryRecording victoryRecording;

} // namespace

void startMatch() {
    startRecording(startSettingsLevel(), matchSeed);
    startControls(matchSeed);
}

bool playMatchFrame() {
    return playFrame(playedMatch, players, matchClock, matchRecording);
}

bool playVictoryFrame() {
    // No one steers on the victory screen, which ends by itself.
    IdleSource idle(victoryScreenFrames);
    return playFrame(victoryScreen, idle, victoryClock, victoryRecording);
}

void runMatch() {
    startMatch();
    saveRecordingAtExit();
    playFrames(playedMatch, players, matchClock, matchRecording);
    recordMatchEnd();
    startVictoryScreen();
    IdleSource victory(victoryScreenFrames);
    playFrames(victoryScreen, victory, victoryClock, victoryRecording);
    saveRecording();
}
