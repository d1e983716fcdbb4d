// The simulated link: each datagram is given its time of arrival when it is sent.
#include "simulated_link.h"

#include <algorithm>

SimulatedWire::SimulatedWire(const LinkConditions& conditions)
    : conditions_(conditions), dice_(conditions.seed), ends_{{*this, 0}, {*this, 1}} {}

void SimulatedWire::post(int to, uint32_t at, const std::string& datagram) {
    inFlight_[to].push_back({at, order_++, datagram});
}

void SimulatedWire::send(int from, const std::string& datagram, bool reliable) {
    bytes_[from] += static_cast<int64_t>(datagram.size());
    std::uniform_real_distribution<double> chance(0, 1);
    std::uniform_int_distribution<uint32_t> jitter(0, conditions_.jitterMs);
    // A stranger sends to both ends about as often as the sides send, whether the other side is there.
    if (conditions_.strangers > 0 && chance(dice_) < conditions_.strangers) {
        std::string noise(dice_() % 40, '\0');
        for (char& byte : noise)
            byte = static_cast<char>(dice_());
        if (noise.size() >= 2 && dice_() % 2 == 0) {
            noise[0] = 'Z';
            noise[1] = static_cast<char>(1 + dice_() % 6);
        }
        post(0, nowMs_ + conditions_.delayMs, noise);
        post(1, nowMs_ + conditions_.delayMs, noise);
    }
    if (cut_[from])
        return;
    const int to = 1 - from;
    uint32_t at = nowMs_ + conditions_.delayMs + jitter(dice_);
    if (reliable) {
        // Resent a round trip later when lost, and never let out of order with the other reliable ones.
        if (chance(dice_) < conditions_.loss)
            at += 2 * conditions_.delayMs;
        at = std::max(at, lastReliable_[to]);
        lastReliable_[to] = at;
        post(to, at, datagram);
        return;
    }
    if (chance(dice_) < conditions_.loss)
        return;
    if (chance(dice_) < conditions_.reordering)
        at += conditions_.jitterMs + 10;
    post(to, at, datagram);
    if (chance(dice_) < conditions_.duplication)
        post(to, at + jitter(dice_), datagram);
}

bool SimulatedWire::receive(int to, std::string& datagram) {
    std::vector<Pending>& flight = inFlight_[to];
    auto first = flight.end();
    for (auto it = flight.begin(); it != flight.end(); ++it)
        if (it->at <= nowMs_ && (first == flight.end() || it->at < first->at ||
                                 (it->at == first->at && it->order < first->order)))
            first = it;
    if (first == flight.end())
        return false;
    datagram = std::move(first->bytes);
    flight.erase(first);
    return true;
}
