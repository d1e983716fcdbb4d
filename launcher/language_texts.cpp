// The two languages of the launcher; the file the game reads stays Windows-1250, these are Qt's UTF-8.
#include "language_texts.h"

#include "files/file_write.h"
#include "options_file.h"

#include <cerrno>

// Holds the wording of the dialog in two tables of equal shape and picks from either one the
// reason a file could not be written. The tables are filled by position, so entry n of each must
// be the text for field n of LanguageTexts. A text added, dropped or moved in one place has to
// change in the struct and in both tables together, or later texts land in the wrong fields.
// Markers such as %1 and %2 must stay in both languages, as they are where details are put in.
const LanguageTexts czechTexts = {
    "Hráč 1",
    "Hráč 2",
    "Hra",
    "Nastavení",
    "Start",
    "Konec",
    "Zvuky",
    "V okně",
    "Hrát do skóre: ",
    "Nastavení omezovače FPS: ",
    "Musíš si vybrat level !!!",
    "Zarbo.exe nemůže být spuštěn",
    "Hra už běží. Další spustíš, až ji ukončíš.",
    "Hra běží, ale do %1 nelze zapisovat; tato hlášení hry se ztratí.",
    "Soubor %1 nelze zapsat: %2",
    "nemáš oprávnění k zápisu",
    "disk je jen pro čtení",
    "disk je plný",
    "soubor by byl příliš velký",
    "je to složka",
    "není to obyčejný soubor (zařízení nebo roura)",
    "je to smyčka odkazů",
    "nelze ho přečíst, a zápisem by se ztratilo, co obsahuje",
    "nemáš oprávnění ke čtení",
    "složka neexistuje",
    "Jméno „%1“ obsahuje znaky, které hra neumí zobrazit.",
    "Cesta k levelu obsahuje konec řádku, hra by ji nepřečetla. Přejmenuj soubor nebo složku.",
    "Cesta k levelu má %1 bajtů, hra pojme nejvýše %2. Přesuň level blíž ke kořeni disku.",
    "Člověk",
    "Počítač",
    "Lehký",
    "Střední",
    "Těžký",
    "Hlasitost zvuků: %1 %",
    "Hlasitost hudby: %1 %",
    "největší",
    "Velikost okna",
};

// "permission denied" stands here twice on purpose: one entry is for writing and the other for
// reading, which Czech words differently.
const LanguageTexts englishTexts = {
    "Player 1",
    "Player 2",
    "Game",
    "Options",
    "Go!!!",
    "End",
    "Sounds",
    "Windowed",
    "Zarbo limit: ",
    "Setting of FPS limit: ",
    "You must select a level !!!",
    "Zarbo.exe cannot be run",
    "The game is already running. Start another once it has ended.",
    "The game runs, but %1 cannot be written; those messages of the game are lost.",
    "Cannot write %1: %2",
    "permission denied",
    "read-only file system",
    "the disk is full",
    "the file would be too large",
    "it is a folder",
    "it is not an ordinary file (a device or a pipe)",
    "it is a loop of links",
    "it cannot be read, and writing it would lose what it holds",
    "permission denied",
    "the folder does not exist",
    "The name \"%1\" holds letters the game cannot show.",
    "The level's path holds a line break, which the game cannot read. Rename the file or its folder.",
    "The level's path is %1 bytes long; the game holds at most %2. Move the level nearer the disk's root.",
    "Person",
    "Computer",
    "Easy",
    "Normal",
    "Hard",
    "Sound volume: %1 %",
    "Music volume: %1 %",
    "largest",
    "Window size",
};

// The result points at a string of the chosen table, so the caller frees nothing, but must be
// ready for null.
const char* writeErrorWords(const LanguageTexts& texts, int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return texts.permission;
    case EROFS:
        return texts.readOnlyDisk;
    case ENOSPC:
    // A used-up quota is told as a full disk.
    case EDQUOT:
        return texts.diskFull;
    case EFBIG:
        return texts.fileTooLarge;
    case EISDIR:
        return texts.isFolder;
    // This and unreadFile are not errno names, yet share the switch with errno values, so their
    // numbers must differ from every other case.
    case notRegularFile:
        return texts.notRegular;
    case ELOOP:
        return texts.linkLoop;
    case unreadFile:
        return texts.unread;
    case ENOENT:
        return texts.noFolder;
    // EIO, for example, ends here and gives null.
    default:
        return nullptr;
    }
}
