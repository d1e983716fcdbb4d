// The sound slots a fighter plays.
#pragma once

enum PlayerSound {
    killSound = 0,
    swingSound = 1,
    throwSound = 4,
    bombDropSound = 6,
    burstSound = 7,
    blowHitSound = 8,
    gunshotSound = 9,
    healthSound = 11,
    hazardSound = 13,
    pickupSound = 15,
};
