// The Replays page in both languages (Qt's UTF-8); the reader's reasons for a damaged file stay its own.
#include "replays_texts.h"

const ReplaysTexts czechReplaysTexts = {
    "Záznamy", "Přehrát", "Smazat", "poškozený: %1", "Smazat záznam %1?", "Záznam %1 nelze smazat: %2",
};

const ReplaysTexts englishReplaysTexts = {
    "Replays",
    "Play",
    "Delete",
    "damaged: %1",
    "Delete the replay %1?",
    "The replay %1 cannot be deleted: %2",
};
