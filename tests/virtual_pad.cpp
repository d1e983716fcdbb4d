// SDL 2's virtual joystick, reached through the SDL 2 library SDL's 1.2 layer has loaded.
#include "virtual_pad.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// The few SDL 2 calls needed, by their SDL 2 signatures; SDL 2's headers are not needed for these.
struct Sdl2 {
    int (*initSubSystem)(uint32_t);
    int (*attachVirtual)(int type, int axes, int buttons, int hats);
    int (*detachVirtual)(int device);
    void* (*open)(int device);
    void (*close)(void* joystick);
    int (*setAxis)(void* joystick, int axis, int16_t value);
    int (*setButton)(void* joystick, int button, uint8_t value);
};

// SDL 2's own flag and type values, written out because its headers are not included; they must
// match the loaded library.
constexpr uint32_t sdl2InitJoystick = 0x200;
constexpr uint32_t sdl2InitGameController = 0x2000;
constexpr int sdl2TypeGameController = 1;

// ASSERT_NE returns from this helper only, not from its caller, so sdl2() has to ask afterwards
// whether a lookup failed.
template <typename Function> void find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    ASSERT_NE(function, nullptr) << name;
}

// Fills the table on the first successful call and hands out the same one from then on. After a
// failure `found` stays false, so the next call looks everything up again.
const Sdl2* sdl2() {
    static Sdl2 calls{};
    static bool found = false;
    if (found)
        return &calls;
    // RTLD_NOLOAD gives a handle only when the library is already in the process. Loading it here
    // instead would hide that SDL was not started.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(library, nullptr) << "SDL 2 is not loaded: start SDL first";
    if (!library)
        return nullptr;
    find(library, "SDL_InitSubSystem", calls.initSubSystem);
    find(library, "SDL_JoystickAttachVirtual", calls.attachVirtual);
    find(library, "SDL_JoystickDetachVirtual", calls.detachVirtual);
    find(library, "SDL_JoystickOpen", calls.open);
    find(library, "SDL_JoystickClose", calls.close);
    find(library, "SDL_JoystickSetVirtualAxis", calls.setAxis);
    find(library, "SDL_JoystickSetVirtualButton", calls.setButton);
    found = !testing::Test::HasFatalFailure();
    return found ? &calls : nullptr;
}

} // namespace

// Each failing step leaves joystick_ null, which plugged() reports. The checks are EXPECT because
// a constructor cannot use ASSERT, which returns a value-less result from a void function.
VirtualPad::VirtualPad() {
    const Sdl2* calls = sdl2();
    if (!calls)
        return;
    EXPECT_EQ(calls->initSubSystem(sdl2InitJoystick | sdl2InitGameController), 0);
    // No hats: the pad's directions are buttons 11 to 14.
    device_ = calls->attachVirtual(sdl2TypeGameController, 6, 15, 0);
    EXPECT_GE(device_, 0);
    if (device_ >= 0)
        joystick_ = calls->open(device_);
    EXPECT_NE(joystick_, nullptr);
}

VirtualPad::~VirtualPad() {
    unplug();
}

void VirtualPad::setAxis(int axis, int16_t value) {
    // After unplug() the handle is null; the ASSERT returns before it could reach SDL 2.
    ASSERT_TRUE(plugged());
    EXPECT_EQ(sdl2()->setAxis(joystick_, axis, value), 0);
}

void VirtualPad::setButton(int button, bool down) {
    ASSERT_TRUE(plugged());
    EXPECT_EQ(sdl2()->setButton(joystick_, button, down ? 1 : 0), 0);
}

// The null check lets a test unplug early and the destructor call this again without a second
// detach or close.
void VirtualPad::unplug() {
    if (!joystick_)
        return;
    sdl2()->detachVirtual(device_);
    sdl2()->close(joystick_);
    joystick_ = nullptr;
}
