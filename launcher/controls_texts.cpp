// The Controls page's two languages (Qt's UTF-8; nothing here reaches the game).
#include "controls_texts.h"
#include "key_symbols.h"

// Holds the page's wording as one table per language. The entries are matched to the fields of
// ControlsTexts by position alone, and since nearly all are plain strings, two swapped lines would
// still compile and show under the wrong label. A new field therefore needs its line at the same
// place in both tables.
const ControlsTexts czechControlsTexts = {
    "Ovládání",
    "Klávesy",
    "Ovladač",
    {"Doleva", "Doprava", "Skok", "Střelba"},
    "Výchozí klávesy",
    "Zkouška kláves",
    "Klikni na klávesu a stiskni novou. Esc mít nelze: ukončuje zápas.",
    "Hráč %1, %2: stiskni klávesu.",
    "%1 už má hráč %2 (%3). Stiskni jinou klávesu.",
    "Tuto klávesu hra nerozliší. Stiskni jinou.",
    "Držte všechny své klávesy naráz: rozsvítí se ty, které klávesnice hlásí.",
    "žádný",
    "%1 (nepřipojen)",
    "Tato stránka ukazuje, s čím hra hraje. Řádky options.ini, které nepoužije: %1",
    "Soubor options.ini nelze přečíst: %1. Hra hraje bez něj a spouštěč ho nepřepíše.",
    &czechKeyWords,
};

// Each sentence must carry the same marks, with the same meaning, as the Czech one at its
// position: in the fourth from `pressKey`'s neighbour `taken`, %1 is the key, %2 the player's
// number and %3 the action.
const ControlsTexts englishControlsTexts = {
    "Controls",
    "Keys",
    "Pad",
    {"Left", "Right", "Jump", "Fire"},
    "Default keys",
    "Key check",
    "Click a key, then press the new one. No one can have Esc: it ends the match.",
    "Player %1: press the key for %2.",
    "%1 is already player %2's %3. Press another key.",
    "The game cannot tell this key. Press another.",
    "Hold all your keys together: the ones the keyboard reports light up.",
    "none",
    "%1 (not connected)",
    "This page shows what the game plays with. Lines of options.ini it does not use: %1",
    "options.ini cannot be read: %1. The game plays without it, and the launcher will not write over it.",
    &englishKeyWords,
};
