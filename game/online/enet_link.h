// The link between the two machines of an online match over ENet: one host, one peer, a reliable
// channel and an unsequenced one. ENet 1.3 speaks IPv4 only.
#pragma once

#include "online/host_address.h"
#include "online/link.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

// ENet's own names for its host, peer and event.
struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

// Where the link stands.
enum class LinkState {
    waiting,     // the host listens and nobody has come yet
    connecting,  // the joiner has asked the host and heard nothing back yet
    connected,   // the two machines hear each other
    busy,        // the host refused this joiner: it has its other player already
    unreachable, // the host did not answer within connectTimeoutMs
    lost,        // the peer left, or nothing was heard from it for lostAfterMs
    closed,      // this side closed the link
};

// How long a joiner tries to reach the host, and how long the peer may stay silent before it counts as
// lost (ENet's own pings keep a quiet link heard).
constexpr uint32_t connectTimeoutMs = 10000;
constexpr uint32_t defaultLostAfterMs = 5000;

// The most datagrams kept between two reads: a peer that floods loses the rest. ENet takes none longer
// than the longest message (datagramLimit), so a claimed size never makes this side hold more.
constexpr size_t waitingDatagramsLimit = 1024;

class EnetLink : public Link {
  public:
    // Listens on `port` of every IPv4 address of this machine (0: a free port the system chooses). Null,
    // with the reason in `fault`, when it cannot.
    static std::unique_ptr<EnetLink> listen(uint16_t port, std::string& fault,
                                            uint32_t lostAfterMs = defaultLostAfterMs);

    // Starts reaching the host at `address`. Null, with the reason in `fault`, when the address cannot be
    // used: an IPv6 one, or a name that does not resolve to an IPv4 address.
    static std::unique_ptr<EnetLink> connect(const HostAddress& address, std::string& fault,
                                             uint32_t lostAfterMs = defaultLostAfterMs);

    ~EnetLink();
    EnetLink(const EnetLink&) = delete;
    EnetLink& operator=(const EnetLink&) = delete;

    // The port this side listens on, or sends from.
    uint16_t port() const;

    // Takes what has arrived and sends what is queued, waiting at most `waitMs` for something to arrive.
    void poll(uint32_t waitMs = 0);

    LinkState state() const { return state_; }

    // The round trip to the peer in milliseconds, as ENet measures it; 0 while not connected.
    uint32_t roundTrip() const;

    // Queues a datagram for the peer (sent at the next poll): on the reliable channel, delivered once and
    // in order, or on the unsequenced one, which may lose or reorder it. Nothing while not connected.
    void send(const std::string& datagram, bool reliable) override;

    // The next datagram from the peer, in the order they came; false when none is waiting.
    bool receive(std::string& datagram) override;

    // The host lets its peer go (told so, when it is still there) and waits for another joiner.
    void waitAgain();

    // Closes the link: what is queued is sent first, then the peer is told, for at most `patienceMs`.
    void close(uint32_t patienceMs);

  private:
    EnetLink(_ENetHost* host, LinkState state, uint32_t lostAfterMs);
    void handle(const _ENetEvent& event);

    _ENetHost* host_;
    _ENetPeer* peer_ = nullptr;
    LinkState state_;
    uint32_t lostAfterMs_;
    uint32_t startedAt_;
    std::deque<std::string> received_;
};
