// A UDP socket of the online tests' own on 127.0.0.1, with a port the system chose: the far end of a
// relay, a host that never answers, a sender of stray datagrams. Nothing goes anywhere but loopback.
#pragma once

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

struct LoopbackSocket {
    LoopbackSocket() : number(socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in address = at(0);
        socklen_t size = sizeof address;
        bound = number >= 0 &&
                bind(number, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                getsockname(number, reinterpret_cast<sockaddr*>(&address), &size) == 0;
        port = bound ? ntohs(address.sin_port) : 0;
    }
    ~LoopbackSocket() {
        if (number >= 0)
            close(number);
    }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    static sockaddr_in at(uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    void sendTo(uint16_t to, const std::string& bytes) const {
        const sockaddr_in address = at(to);
        sendto(number, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address),
               sizeof address);
    }
    // The next datagram within `ms`, and whom it came from; empty when none came.
    std::string receive(int ms, uint16_t* from = nullptr) const {
        pollfd waiting{number, POLLIN, 0};
        if (poll(&waiting, 1, ms) <= 0)
            return "";
        char buffer[2048];
        sockaddr_in sender{};
        socklen_t size = sizeof sender;
        const ssize_t length =
            recvfrom(number, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &size);
        if (from)
            *from = ntohs(sender.sin_port);
        return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : "";
    }

    int number;
    bool bound = false; // bound to its port, which getsockname told
    uint16_t port = 0;
};
