// The sound slots a fighter plays.
#pragma once

enum PlayerSound {
    killSound = 0,
    swingSound = 1,
    burstSound = 7,
    blowHitSound = 8,
    healthSound = 11,
    hazardSound = 13,
    pickupSound = 15,
};
