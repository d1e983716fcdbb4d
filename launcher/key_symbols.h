// The keys a player may choose: what the launcher hears from Qt turned into the key symbol the game reads.
#pragma once

#include <QString>
#include <Qt>

class QKeyEvent;

// The game's number for a pressed key (an SDL 1.2 key symbol), or 0 for a key the game cannot tell.
// Qt names Ctrl, Shift and Alt alike on both sides, so those are told apart by the X key symbol
// `nativeKey`; without it (0) they are not taken.
int gameKeyOf(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeKey);
int gameKeyOf(const QKeyEvent& event);

// The key's name as the players know it from their keyboard; "" for a number that is no key.
QString keyName(int gameKey);
