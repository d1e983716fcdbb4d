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
