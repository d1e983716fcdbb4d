// What one player does in one frame, whoever decided it: the keyboard, a pad, the computer or a replay.
#pragma once

// Left, right and jump are held or not for the whole frame; fire is the frame's fire press.
struct PlayerCommand {
    bool left = false;
    bool right = false;
    bool jump = false;
    bool fire = false;
};

inline bool operator==(const PlayerCommand& a, const PlayerCommand& b) {
    return a.left == b.left && a.right == b.right && a.jump == b.jump && a.fire == b.fire;
}

// A command in four bits, left, right, jump and fire from the lowest, as replays and online messages
// store it.
inline unsigned commandBits(const PlayerCommand& c) {
    return (c.left ? 1u : 0u) | (c.right ? 2u : 0u) | (c.jump ? 4u : 0u) | (c.fire ? 8u : 0u);
}
inline PlayerCommand commandOfBits(unsigned bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
}

// Where a match's commands come from, frame after frame: the players' keys, pads and computers, a
// recording, an online peer. The match takes both players' commands from one source each frame.
class CommandSource {
  public:
    virtual ~CommandSource() = default;
    // Whether there is another frame to play: a recording runs out, the players at the screen never do.
    virtual bool hasFrames() const = 0;
    // Both players' commands for this frame, taken once the frame's events are in.
    virtual void next(PlayerCommand commands[2]) = 0;
};
