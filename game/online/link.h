// The datagram link between the two machines of an online match: all an online session needs of the
// network, so the session can be tested over a simulated link and played over a real one.
#pragma once

#include <string>

class Link {
  public:
    virtual ~Link() = default;
    // Sends one datagram to the other machine. A reliable one arrives once, in the order the reliable
    // ones were sent; any other may be lost, arrive twice, or overtake and be overtaken.
    virtual void send(const std::string& datagram, bool reliable) = 0;
    // Takes the next datagram that has arrived into `datagram`; false when none waits.
    virtual bool receive(std::string& datagram) = 0;
};
