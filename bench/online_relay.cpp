// The tests' UDP relay as a program of its own, for bench/online_live.py: it relays between its port and
// the host's on 127.0.0.1 with the delay, jitter and loss given, prints its port, and for each line read on
// standard input prints the datagrams and bytes each side has sent so far; it ends at the input's end.
#include "online/udp_relay.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fputs("Usage: online_relay HOST_PORT DELAY_MS JITTER_MS LOSS SEED\n", stderr);
        return 2;
    }
    RelayLine line;
    const long hostPort = std::strtol(argv[1], nullptr, 10);
    line.delayMs = std::atoi(argv[2]);
    line.jitterMs = std::atoi(argv[3]);
    line.loss = std::atof(argv[4]);
    line.seed = static_cast<uint32_t>(std::strtoul(argv[5], nullptr, 10));
    if (hostPort < 1 || hostPort > 65535 || line.delayMs < 0 || line.jitterMs < 0 ||
        line.jitterMs > line.delayMs || line.loss < 0 || line.loss >= 1) {
        std::fputs(
            "online_relay: a port from 1 to 65535, a jitter no greater than the delay, a loss below 1\n",
            stderr);
        return 2;
    }
    UdpRelay relay(static_cast<uint16_t>(hostPort), line);
    if (relay.port() == 0) {
        std::fputs("online_relay: no socket on 127.0.0.1\n", stderr);
        return 1;
    }
    std::printf("relay %u\n", relay.port());
    std::fflush(stdout);
    for (std::string asked; std::getline(std::cin, asked);) {
        std::printf("sent %ld %ld %ld %ld\n", relay.fromHostDatagrams(), relay.fromHostBytes(),
                    relay.fromJoinerDatagrams(), relay.fromJoinerBytes());
        std::fflush(stdout);
    }
    return 0;
}
