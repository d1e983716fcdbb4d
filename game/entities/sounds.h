// The sound slots and mixer channels the world's entities play.
#pragma once

enum EntitySound {
    explosionSound = 2,
    jumpPadSound = 5,
    knockSound = 10,
    crushSound = 12,
    bombKickSound = 14,
};

enum EntityChannel {
    knockChannel = 0,
    explosionChannel = 2,
    machineryChannel = 4,
};
