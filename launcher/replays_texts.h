// The Replays page's texts in Czech and in English.
#pragma once

struct ReplaysTexts {
    const char* page;
    const char* play;
    const char* remove;
    const char* damaged;      // %1 the reason
    // The reason for each kind of fault, or null to give the reader's own words.
    const char* const* reasons;
    const char* askDelete;    // %1 the file
    const char* cannotDelete; // %1 the file, %2 the reason
};

extern const ReplaysTexts czechReplaysTexts;
extern const ReplaysTexts englishReplaysTexts;
