// The sentences of the game's level check and their Czech words; (\d+) is a number carried over.
#include "finding_texts.h"

#include <QRegularExpression>

namespace {

// Turns an English finding into Czech by trying a table of patterns from the top until one fits
// the whole sentence, then putting the numbers it captured into the Czech wording beside it. Each
// row's groups must therefore match its marks in number and order. Nothing is kept between calls.
const struct {
    // A regular expression, not plain text: a bracket or full stop in a new sentence has to be
    // escaped.
    const char* english;
    const char* czech; // %1, %2: the numbers, in order
} sentences[] = {
    {"wall code (\\d+) has no tile in the wall sheet", "kód zdi %1 nemá obrázek v listu zdí"},
    {"item code (\\d+) has no tile in the item sheet", "kód předmětu %1 nemá obrázek v listu předmětů"},
    {"the game does nothing with attribute (\\d+)", "s vlastností %1 hra nic nedělá"},
    {"this animated cell needs an item with two more tiles after it in the item sheet",
     "pohyblivé políčko potřebuje předmět, za nímž jsou v listu předmětů ještě dva obrázky"},
    {"item source (\\d+) needs a cell without a wall holding nothing or item (\\d+)",
     "zdroj předmětu %1 potřebuje políčko bez zdi, prázdné nebo s předmětem %2"},
    {"this jump pad has no wall under it", "pod trampolínou není zeď"},
    {"the level needs at least (\\d+) spawn points and has (\\d+)",
     "úroveň potřebuje aspoň %1 místa zrození a má jich %2"},
    {"this spawn point is inside a wall", "místo zrození je ve zdi"},
    {"a fighter falls from this spawn point: there is no floor in the two rows below it",
     "z tohoto místa zrození bojovník spadne: ve dvou řádcích pod ním není podlaha"},
    {"this crusher has no wall right above it", "nad drtičem není zeď"},
    {"this crusher needs two or more free rows and then a wall below it",
     "drtič potřebuje pod sebou aspoň dva volné řádky a pak zeď"},
    {"this crusher would wipe out the item in row (\\d+)", "drtič by smetl předmět v řádku %1"},
    {"no other spawn point can be reached from this one", "odsud se nedá dojít k žádnému jinému místu zrození"},
    {"no other spawn point leads to this one", "z žádného jiného místa zrození se sem nedá dojít"},
    {"a fighter dies on this spawn point", "bojovník na tomto místě zrození zemře"},
    {"a fighter never comes to rest from this spawn point", "bojovník se z tohoto místa zrození nikdy nezastaví"},
    {"a fighter can never leave this spawn point", "bojovník z tohoto místa zrození nikdy neodejde"},
    {"this spawn point can only be left to die", "z tohoto místa zrození se dá odejít jen na smrt"},
    {"no fighter can reach this item", "k tomuto předmětu žádný bojovník nedojde"},
};

} // namespace

// For example "this crusher would wipe out the item in row 7" captures "7" and gives "drtič by
// smetl předmět v řádku 7".
QString czechFinding(const QString& english) {
    for (const auto& sentence : sentences) {
        // Anchored at both ends, so a longer sentence that merely contains a known one does not
        // match and lose its remaining words.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(sentence.english));
        const QRegularExpressionMatch match = pattern.match(english);
        if (!match.hasMatch())
            continue;
        QString czech = QString::fromUtf8(sentence.czech);
        // Group 0 is the whole sentence, so the numbers start at 1; a pattern without groups skips
        // the loop. Each arg() fills the lowest mark left, so "at least 2 spawn points and has 1"
        // puts 2 into %1, then 1 into %2.
        for (int number = 1; number <= match.lastCapturedIndex(); ++number)
            czech = czech.arg(match.captured(number));
        return czech;
    }
    // An empty sentence ends here too, as no pattern matches empty text.
    return english;
}
