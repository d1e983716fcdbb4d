// The Replays page's texts in Czech and in English.
#pragma once

struct ReplaysTexts {
    const char* page;
    const char* play;
    const char* remove;
    const char* damaged; // %1 the reason
    // The reason for each kind of fault, or null to give the reader's own words.
    const char* const* reasons;
    const char* empty; // what the page is for, while it lists nothing
    const char* keepLast;
    const char* keepAll;          // the count that keeps every replay
    const char* askDelete;        // %1 the file
    const char* askDeleteSeveral; // %1 how many
    const char* cannotDelete; // %1 the file, %2 the reason
};

extern const ReplaysTexts czechReplaysTexts;
extern const ReplaysTexts englishReplaysTexts;
