// Where an online match is played: the default port, and the ADDRESS[:PORT] a joiner names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The UDP port a host listens on unless it names another.
constexpr uint16_t defaultOnlinePort = 25100;

// A port written as a number from 1 to 65535 (0 too when `anyAllowed`, for a host that lets the system
// choose a free one); nothing else, not even a sign or a space.
std::optional<uint16_t> parsePort(const std::string& text, bool anyAllowed);

struct HostAddress {
    std::string name; // a host name, an IPv4 address, or an IPv6 one (which the link refuses)
    uint16_t port = defaultOnlinePort;
};

// Reads NAME, NAME:PORT, [IPV6] or [IPV6]:PORT; a bare IPv6 address (two colons or more) is taken
// whole, with the default port. Nothing when the name is empty or the port is not one.
std::optional<HostAddress> parseHostAddress(const std::string& text);

// Whether a name is an IPv6 address rather than an IPv4 address or a host name.
bool isIpv6Address(const std::string& name);
