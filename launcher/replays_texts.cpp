// The Replays page in both languages (Qt's UTF-8). The reader words its reasons for a damaged file in
// English, and in more detail; Czech names the kind of fault.
#include "replays_texts.h"

#include "replay/replay_file.h"

namespace {

const char* const czechReasons[replayFaultKinds] = {
    "",
    "soubor nelze přečíst",
    "soubor je prázdný",
    "není to záznam Zarba",
    "soubor je zkrácený",
    "obsah souboru je chybný",
    "nahrála ho novější verze Zarba",
};

} // namespace

const ReplaysTexts czechReplaysTexts = {
    "Záznamy",
    "Přehrát",
    "Smazat",
    "poškozený: %1",
    czechReasons,
    "Zatím tu nic není. Každý odehraný zápas se sem nahraje sám a odtud si ho můžeš znovu přehrát.",
    "Nechat posledních:",
    "všechny",
    "Smazat záznam %1?",
    "Smazat vybrané záznamy (%1)?",
    "Záznam %1 nelze smazat: %2",
};

const ReplaysTexts englishReplaysTexts = {
    "Replays",
    "Play",
    "Delete",
    "damaged: %1",
    nullptr,
    "Nothing here yet. Every match you play is recorded here by itself, to be watched again.",
    "Keep the last:",
    "all",
    "Delete the replay %1?",
    "Delete the %1 chosen replays?",
    "The replay %1 cannot be deleted: %2",
};
