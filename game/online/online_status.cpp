// Printing the online status lines.
#include "online/online_status.h"

#include <cstdio>

void sayOnline(const std::string& state, const std::string& details) {
    // Empty details leave no trailing space after the state.
    const std::string line = "online " + state + (details.empty() ? "" : " " + details) + "\n";
    std::fputs(line.c_str(), stdout);
    // Standard output into a pipe is usually block-buffered, so an unflushed line could arrive
    // late.
    std::fflush(stdout);
}
