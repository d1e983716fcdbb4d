// Hearing which sound slot the game plays on which mixer channel, with the dummy audio driver.
#pragma once

#include "test_support.h"

// Opens the audio device (for the rest of the test program) and fills every sound slot with its own long
// silent sound; frees them at the end.
class SoundCapture {
  public:
    SoundCapture();
    ~SoundCapture();
    SoundCapture(const SoundCapture&) = delete;
    SoundCapture& operator=(const SoundCapture&) = delete;

    // The slot whose sound plays on `channel` now, or -1 when the channel is silent.
    int slotOn(int channel) const;

    // Stops every channel.
    void silence() const;

  private:
    ScratchFolder folder_;
};
