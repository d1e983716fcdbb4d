// Two ends of a link of the tests' own, in one process: datagrams arrive late by a set delay with
// jitter, and the unreliable ones may be lost, come twice or overtake each other, all drawn from a seed.
#pragma once

#include "online/link.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct LinkConditions {
    uint32_t delayMs = 30;  // one way
    uint32_t jitterMs = 0;  // each datagram late by up to this much more
    double loss = 0;        // share of unreliable datagrams lost (a reliable one comes a round trip later)
    double duplication = 0; // share of unreliable datagrams that arrive twice
    double reordering = 0;  // share of unreliable datagrams held back a little more, behind later ones
    // Share of datagrams followed by one of random bytes from a stranger, half of them with the game's
    // mark and a message type first.
    double strangers = 0;
    uint32_t seed = 1;
};

class SimulatedWire {
  public:
    explicit SimulatedWire(const LinkConditions& conditions);
    // The end at side 0 or 1.
    Link& end(int side) { return ends_[side]; }
    // Datagrams whose time has come may be received from now on.
    void setNow(uint32_t ms) { nowMs_ = ms; }
    // From now on nothing that `side` sends arrives.
    void cut(int side) { cut_[side] = true; }
    // Every datagram's own bytes each side has sent.
    int64_t bytesSent(int side) const { return bytes_[side]; }

  private:
    struct Pending {
        uint32_t at;
        uint64_t order;
        std::string bytes;
    };
    class End : public Link {
      public:
        End(SimulatedWire& wire, int side) : wire_(wire), side_(side) {}
        void send(const std::string& datagram, bool reliable) override {
            wire_.send(side_, datagram, reliable);
        }
        bool receive(std::string& datagram) override { return wire_.receive(side_, datagram); }

      private:
        SimulatedWire& wire_;
        int side_;
    };
    void send(int from, const std::string& datagram, bool reliable);
    bool receive(int to, std::string& datagram);
    void post(int to, uint32_t at, const std::string& datagram);

    LinkConditions conditions_;
    std::mt19937 dice_;
    End ends_[2];
    std::vector<Pending> inFlight_[2]; // by the side they go to
    uint32_t lastReliable_[2] = {0, 0};
    uint64_t order_ = 0;
    uint32_t nowMs_ = 0;
    bool cut_[2] = {false, false};
    int64_t bytes_[2] = {0, 0};
};
