// A pad that exists only in SDL 2 (which SDL's 1.2 layer runs on), plugged in and driven by tests.
#pragma once

#include <cstdint>

// SDL 2's game-controller order for the buttons and axes a virtual pad has.
enum PadButton {
    padA = 0,
    padB = 1,
    padX = 2,
    padY = 3,
    padDpadUp = 11,
    padDpadDown = 12,
    padDpadLeft = 13,
    padDpadRight = 14
};
enum PadAxis { padLeftX = 0, padLeftY = 1 };

// Plugs a standard pad (six axes, fifteen buttons) into SDL 2 inside this process; SDL's 1.2 layer
// lists it as "Virtual Controller" when its joystick part starts afterwards. SDL must be started.
class VirtualPad {
  public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    bool plugged() const { return joystick_ != nullptr; }
    void setAxis(int axis, int16_t value);
    void setButton(int button, bool down);
    // Pulls the pad out: SDL 2 forgets it at once.
    void unplug();

  private:
    int device_ = -1;
    void* joystick_ = nullptr;
};
