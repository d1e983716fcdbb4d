// A UDP relay on this machine's loopback for the online tests: the joiner sends to the relay's port, the
// relay passes each datagram on to the host's port and the answers back, each one late by a delay with a
// jitter, or lost, as drawn from a seeded generator.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// How the relay treats each datagram, either way.
struct RelayLine {
    int delayMs = 60;
    int jitterMs = 20;  // the delay varies by up to this much either side, so datagrams reorder
    double loss = 0.05; // the share of datagrams lost
    uint32_t seed = 1;
};

class UdpRelay {
  public:
    // Relays between its own port and `hostPort`, both on 127.0.0.1, until it is destroyed.
    UdpRelay(uint16_t hostPort, const RelayLine& line);
    ~UdpRelay();
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    // Where a joiner sends; 0 when the relay could not open its sockets.
    uint16_t port() const { return port_; }

    // Datagrams passed on and lost so far.
    int passed() const { return passed_; }
    int lost() const { return lost_; }
    // The datagrams and bytes (UDP payload) each side has sent so far, lost ones too.
    long fromJoinerDatagrams() const { return datagrams_[0]; }
    long fromJoinerBytes() const { return bytes_[0]; }
    long fromHostDatagrams() const { return datagrams_[1]; }
    long fromHostBytes() const { return bytes_[1]; }

  private:
    void run(uint16_t hostPort, RelayLine line);

    int front_ = -1; // the joiner's side
    int back_ = -1;  // the host's side
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> passed_{0};
    std::atomic<int> lost_{0};
    std::atomic<long> datagrams_[2] = {{0}, {0}}; // from the joiner, from the host
    std::atomic<long> bytes_[2] = {{0}, {0}};
    std::thread thread_;
};
