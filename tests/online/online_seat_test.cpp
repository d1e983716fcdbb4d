// This machine's one player in an online match: options.ini's first player, its keys or its computer,
// at whichever fighter it has.
#include "app/online_start.h"

#include "files/options.h"
#include "input/devices.h"
#include "input/keyboard.h"

#include <gtest/gtest.h>

namespace {

TEST(OnlineSeatTest, TheFirstPlayersChoiceSteersWhicheverFighterThisMachineHas) {
    const KeyBinding ijkl{106, 108, 105, 32};
    const struct {
        const char* what;
        PlayerOptions first;
        std::optional<KeyBinding> keys;
        KeyBinding played; // the keys this machine's fighter reads
    } cases[] = {
        {"today's keys", {}, std::nullopt, defaultKeys[0]},
        {"its own keys", {}, ijkl, ijkl},
        // Player 2's keys of today are nobody's here: player 1 may have them.
        {"the second player's keys of today", {}, defaultKeys[1], defaultKeys[1]},
        {"a computer", {Control::computer, Skill::hard}, std::nullopt, defaultKeys[0]},
    };
    for (const auto& c : cases) {
        for (int local : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + " at fighter " + std::to_string(local + 1));
            options = Options{};
            options.players[0] = c.first;
            options.devices[0].keys = c.keys;
            options.players[1] = {Control::pad, Skill::easy};
            options.devices[1].pad = "a pad of the second player";
            seatLocalPlayer(local);
            EXPECT_EQ(options.players[local].control, c.first.control);
            EXPECT_EQ(options.players[local].skill, c.first.skill);
            EXPECT_EQ(options.players[1 - local].control, Control::keyboard);
            EXPECT_EQ(options.devices[1 - local].pad, "");
            EXPECT_EQ(playerPads[1 - local], -1);
            if (c.first.control == Control::keyboard) {
                EXPECT_EQ(playerKeys[local], c.played);
            }
        }
    }
    options = Options{};
}

} // namespace
