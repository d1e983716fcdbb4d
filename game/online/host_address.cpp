// Reading ports and host addresses from the command line.
#include "online/host_address.h"

#include <algorithm>

std::optional<uint16_t> parsePort(const std::string& text, bool anyAllowed) {
    // At most five digits reach std::stoi, so the value is 99999 at worst and the conversion
    // cannot throw; leading zeros pass, "00080" giving 80.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int port = std::stoi(text);
    if (port > 65535 || (port == 0 && !anyAllowed))
        return std::nullopt;
    return static_cast<uint16_t>(port);
}

std::optional<HostAddress> parseHostAddress(const std::string& text) {
    HostAddress address;
    std::optional<std::string> portText; // after the colon that ends the name, when there is one
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos)
            return std::nullopt;
        // For "[::1]:80" the bracket closes at index 4, so the name is the three characters "::1"
        // and the rest is ":80".
        address.name = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty() && rest[0] != ':')
            return std::nullopt;
        if (!rest.empty())
            portText = rest.substr(1);
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        const size_t colon = text.find(':');
        address.name = text.substr(0, colon);
        // "host:" leaves an empty port text here, which parsePort refuses; the default port stands
        // only when no colon ends the name.
        portText = text.substr(colon + 1);
    } else {
        address.name = text;
    }
    if (address.name.empty())
        return std::nullopt;
    if (portText) {
        const std::optional<uint16_t> port = parsePort(*portText, false);
        if (!port)
            return std::nullopt;
        address.port = *port;
    }
    return address;
}

// Expects a name with its port already split off, as parseHostAddress leaves it: "host:80" whole
// would count as IPv6.
bool isIpv6Address(const std::string& name) {
    return name.find(':') != std::string::npos;
}
