// An online match as the frame loop's source of commands: this machine's player from the players at
// the screen, the other one's from the rollback session.
#pragma once

#include "input/command.h"
#include "online/rollback_session.h"

class OnlineSource : public CommandSource {
  public:
    // `local` makes this machine's command in its slot `localSlot` (0 for the first player's keys,
    // whichever fighter this machine has; the slot of its computer when one plays for it); the other
    // slot is not used.
    OnlineSource(RollbackSession& session, CommandSource& local, int localSlot)
        : session_(session), local_(local), localSlot_(localSlot) {}
    bool hasFrames() const override { return !session_.finished(); }
    void next(PlayerCommand commands[2]) override {
        PlayerCommand here[2];
        local_.next(here);
        session_.next(here[localSlot_], commands);
    }

  private:
    RollbackSession& session_;
    CommandSource& local_;
    int localSlot_;
};
