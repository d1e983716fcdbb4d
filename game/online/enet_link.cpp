// The ENet link: listening, connecting, the one peer kept and any other refused, datagrams both ways.
#include "online/enet_link.h"

#include "online/messages.h"

#include <enet/enet.h>

#include <cstdlib>

namespace {

constexpr enet_uint8 reliableChannel = 0;
constexpr enet_uint8 unsequencedChannel = 1;
constexpr size_t channelCount = 2;
// The host takes a second connection only to refuse it with a reason the joiner can show.
constexpr size_t hostPeers = 2;
// What a peer refused as a second joiner hears as the disconnection's data.
constexpr enet_uint32 busyCode = 1;
// The most events taken in one poll, so that a flood cannot hold the frame.
constexpr int eventsPerPoll = 4096;

bool startEnet() {
    static const bool started = enet_initialize() == 0;
    static bool registered = false;
    if (started && !registered)
        std::atexit(enet_deinitialize);
    registered = true;
    return started;
}

// Settings both sides of a link share: every datagram's checksum (the peer's are checked, so stray
// datagrams are dropped), and bounds on what a peer may make this side hold.
void prepare(ENetHost* host) {
    host->checksum = enet_crc32;
    host->maximumPacketSize = datagramLimit;
    host->maximumWaitingData = 4 * datagramLimit;
}

// The unsequenced datagrams carry each frame's commands: ENet's throttle must not drop them on its own
// when the round trip varies, so it stays fully open.
void keepOpen(ENetPeer* peer, uint32_t lostAfterMs) {
    enet_peer_timeout(peer, 0, lostAfterMs, lostAfterMs);
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE,
                                 0);
}

} // namespace

EnetLink::EnetLink(ENetHost* host, LinkState state, uint32_t lostAfterMs)
    : host_(host), state_(state), lostAfterMs_(lostAfterMs), startedAt_(enet_time_get()) {
    prepare(host_);
}

EnetLink::~EnetLink() {
    if (peer_ && state_ == LinkState::connected)
        enet_peer_disconnect_now(peer_, 0);
    enet_host_destroy(host_);
}

std::unique_ptr<EnetLink> EnetLink::listen(uint16_t port, std::string& fault, uint32_t lostAfterMs) {
    if (!startEnet()) {
        fault = "ENet could not start";
        return nullptr;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    ENetHost* host = enet_host_create(&address, hostPeers, channelCount, 0, 0);
    if (!host) {
        fault = "UDP port " + std::to_string(port) + " cannot be listened on (is another program using it?)";
        return nullptr;
    }
    return std::unique_ptr<EnetLink>(new EnetLink(host, LinkState::waiting, lostAfterMs));
}

std::unique_ptr<EnetLink> EnetLink::connect(const HostAddress& to, std::string& fault, uint32_t lostAfterMs) {
    if (isIpv6Address(to.name)) {
        fault = to.name + " is an IPv6 address, and online play speaks IPv4 only: give the host's IPv4 "
                          "address or a name that has one";
        return nullptr;
    }
    if (!startEnet()) {
        fault = "ENet could not start";
        return nullptr;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, to.name.c_str()) != 0) {
        fault = to.name + " is neither an IPv4 address nor a name that resolves to one";
        return nullptr;
    }
    address.port = to.port;
    ENetHost* host = enet_host_create(nullptr, 1, channelCount, 0, 0);
    if (!host) {
        fault = "no UDP socket could be opened";
        return nullptr;
    }
    std::unique_ptr<EnetLink> link(new EnetLink(host, LinkState::connecting, lostAfterMs));
    link->peer_ = enet_host_connect(host, &address, channelCount, 0);
    if (!link->peer_) {
        fault = "ENet could not start a connection";
        return nullptr;
    }
    enet_peer_timeout(link->peer_, 0, connectTimeoutMs, connectTimeoutMs);
    return link;
}

uint16_t EnetLink::port() const {
    ENetAddress address{};
    enet_socket_get_address(host_->socket, &address);
    return address.port;
}

void EnetLink::handle(const ENetEvent& event) {
    const bool fromPeer = peer_ && event.peer == peer_;
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        if (state_ == LinkState::waiting || (state_ == LinkState::connecting && fromPeer)) {
            peer_ = event.peer;
            keepOpen(peer_, lostAfterMs_);
            state_ = LinkState::connected;
        } else if (!fromPeer) {
            enet_peer_disconnect(event.peer, busyCode);
        }
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        if (!fromPeer)
            break;
        peer_ = nullptr;
        if (event.data == busyCode)
            state_ = LinkState::busy;
        else if (state_ == LinkState::connecting)
            state_ = LinkState::unreachable;
        else if (state_ == LinkState::connected)
            state_ = LinkState::lost;
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        if (fromPeer && state_ == LinkState::connected && received_.size() < waitingDatagramsLimit)
            received_.emplace_back(reinterpret_cast<const char*>(event.packet->data),
                                   event.packet->dataLength);
        enet_packet_destroy(event.packet);
        break;
    case ENET_EVENT_TYPE_NONE:
        break;
    }
}

void EnetLink::poll(uint32_t waitMs) {
    // One service reads the socket (waiting for it at most waitMs) and hands out one event; the others
    // it read wait in ENet's queue.
    ENetEvent event;
    if (enet_host_service(host_, &event, waitMs) > 0)
        handle(event);
    for (int taken = 0; taken < eventsPerPoll && enet_host_check_events(host_, &event) > 0; ++taken)
        handle(event);
    enet_host_flush(host_);
    if (state_ == LinkState::connecting && enet_time_get() - startedAt_ >= connectTimeoutMs) {
        enet_peer_reset(peer_);
        peer_ = nullptr;
        state_ = LinkState::unreachable;
    }
}

uint32_t EnetLink::roundTrip() const {
    return peer_ && state_ == LinkState::connected ? peer_->roundTripTime : 0;
}

void EnetLink::send(const std::string& datagram, bool reliable) {
    if (!peer_ || state_ != LinkState::connected)
        return;
    ENetPacket* packet =
        enet_packet_create(datagram.data(), datagram.size(),
                           reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet && enet_peer_send(peer_, reliable ? reliableChannel : unsequencedChannel, packet) != 0)
        enet_packet_destroy(packet);
}

bool EnetLink::receive(std::string& datagram) {
    if (received_.empty())
        return false;
    datagram = std::move(received_.front());
    received_.pop_front();
    return true;
}

void EnetLink::waitAgain() {
    if (peer_)
        enet_peer_disconnect(peer_, 0);
    peer_ = nullptr;
    received_.clear();
    state_ = LinkState::waiting;
}

void EnetLink::close(uint32_t patienceMs) {
    if (peer_ && state_ == LinkState::connected) {
        enet_peer_disconnect_later(peer_, 0);
        const uint32_t start = enet_time_get();
        ENetEvent event;
        while (peer_ && enet_time_get() - start < patienceMs) {
            if (enet_host_service(host_, &event, 10) <= 0)
                continue;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == peer_)
                peer_ = nullptr;
            else if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
        if (peer_)
            enet_peer_reset(peer_);
        peer_ = nullptr;
    }
    state_ = LinkState::closed;
}
