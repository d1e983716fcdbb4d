// The loopback relay: two sockets, a queue of datagrams ordered by when they are due, one thread.
#include "udp_relay.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <queue>
#include <random>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Bounds on what the relay holds, whatever the games send.
constexpr size_t heldLimit = 20000;
// An IPv4 datagram carries at most 65507 bytes of UDP payload, so a buffer of this size never cuts
// one short.
constexpr size_t datagramLimit = 65536;

sockaddr_in loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Returns a socket the caller must close, or -1 when either step fails. Binding to port 0 lets the
// system pick a free port, so relays running side by side do not collide.
int boundSocket() {
    const int socketNumber = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in address = loopback(0);
    if (socketNumber >= 0 &&
        bind(socketNumber, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(socketNumber);
        return -1;
    }
    return socketNumber;
}

// With std::greater the queue keeps the earliest due time on top. Only the time is compared, so
// datagrams due at the same instant may leave in either order.
struct Held {
    Clock::time_point due;
    bool towardHost;
    std::string bytes;
    bool operator>(const Held& other) const { return due > other.due; }
};

} // namespace

// On failure port_ stays 0 and no thread starts; a socket that did open is left to the destructor.
// The thread starts last, once all that run() reads is set.
UdpRelay::UdpRelay(uint16_t hostPort, const RelayLine& line) : front_(boundSocket()), back_(boundSocket()) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (front_ < 0 || back_ < 0 || getsockname(front_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread(&UdpRelay::run, this, hostPort, line);
}

// The thread must end before its sockets are closed. It sees stop_ after one wait of about 10 ms
// at most, and datagrams still held are dropped.
UdpRelay::~UdpRelay() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (front_ >= 0)
        close(front_);
    if (back_ >= 0)
        close(back_);
}

void UdpRelay::run(uint16_t hostPort, RelayLine line) {
    std::mt19937 random(line.seed);
    // Both ends are included: a delay of 60 with a jitter of 20 gives 40 to 80 ms. The jitter must
    // not be negative, or the range would be reversed.
    std::uniform_int_distribution<int> jitter(-line.jitterMs, line.jitterMs);
    std::bernoulli_distribution lose(line.loss);
    std::priority_queue<Held, std::vector<Held>, std::greater<Held>> held;
    const sockaddr_in host = loopback(hostPort);
    sockaddr_in joiner{};
    bool joinerKnown = false;
    std::vector<char> buffer(datagramLimit);
    while (!stop_) {
        // Send what is due, then wait for a datagram until the next one is due (at most 10 ms, to see stop_).
        const auto now = Clock::now();
        while (!held.empty() && held.top().due <= now) {
            const Held& next = held.top();
            if (next.towardHost)
                sendto(back_, next.bytes.data(), next.bytes.size(), 0,
                       reinterpret_cast<const sockaddr*>(&host), sizeof host);
            else if (joinerKnown)
                sendto(front_, next.bytes.data(), next.bytes.size(), 0,
                       reinterpret_cast<const sockaddr*>(&joiner), sizeof joiner);
            held.pop();
        }
        int waitMs = 10;
        if (!held.empty())
            waitMs = std::min<int>(
                waitMs,
                static_cast<int>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(held.top().due - now).count()));
        pollfd sockets[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
        if (poll(sockets, 2, std::max(waitMs, 0)) <= 0)
            continue;
        for (int side = 0; side < 2; ++side) {
            if (!(sockets[side].revents & POLLIN))
                continue;
            // recvfrom reads the size as the room available and overwrites it, so it is set afresh
            // for each call.
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t length = recvfrom(sockets[side].fd, buffer.data(), buffer.size(), 0,
                                            reinterpret_cast<sockaddr*>(&from), &size);
            if (length < 0)
                continue;
            const bool towardHost = side == 0;
            // Only the host's port may speak on this side. Both ports are in network order, so
            // they compare without conversion.
            if (!towardHost && from.sin_port != host.sin_port)
                continue;
            // Answers go to whoever sent last from the joiner's side, so a joiner that comes back
            // on another port is followed.
            if (towardHost) {
                joiner = from;
                joinerKnown = true;
            }
            ++datagrams_[side];
            bytes_[side] += length;
            // The loss is drawn before the queue's size is looked at, so each counted datagram
            // takes one draw. A datagram refused by a full queue counts as lost too.
            if (lose(random) || held.size() >= heldLimit) {
                ++lost_;
                continue;
            }
            ++passed_;
            // One arriving at 0 ms with jitter +20 is due at 80, one arriving at 10 with -20 at
            // 50, so the second overtakes the first.
            held.push({Clock::now() + std::chrono::milliseconds(line.delayMs + jitter(random)), towardHost,
                       std::string(buffer.data(), static_cast<size_t>(length))});
        }
    }
}
