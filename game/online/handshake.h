// The start of an online match over a link: the joiner's hello (its versions, name and picture), the
// host's match header or refusal, the joiner's accept. Both then start the match at frame 0.
#pragma once

#include "online/link.h"
#include "online/messages.h"

#include <string>

// Where a handshake stands.
enum class HandshakeStage {
    talking, // waiting for the other side's next message
    header,  // the joiner has the host's header: it accepts or refuses it
    ready,   // both sides have the match
    refused, // one side refused: refusal() says why, and who
};

// What the two sides' handshakes share: the stage, and the refusal either side made.
class Handshake {
  public:
    HandshakeStage stage() const { return stage_; }
    // Why the match does not start, once refused; `byPeer` tells whether the other side refused.
    const Bye& refusal() const { return refusal_; }
    bool refusedByPeer() const { return byPeer_; }
    // The other side's game version, once a refusal for versions names it.
    const std::string& peerVersion() const { return peerVersion_; }
    // Refuses the match and tells the other side why.
    void refuse(ByeReason reason, const std::string& details);

  protected:
    explicit Handshake(Link& link) : link_(link) {}
    // The next message that arrived and decoded; false when none is waiting. A refusal from the other
    // side is taken here and ends the handshake.
    bool next(Message& message);

    Link& link_;
    HandshakeStage stage_ = HandshakeStage::talking;
    std::string peerVersion_;

  private:
    Bye refusal_;
    bool byPeer_ = false;
};

// The host's side: answers the first hello with the header, or refuses a joiner of other versions.
class HostHandshake : public Handshake {
  public:
    // `header` is the match as this machine sets it: player 1 is this machine's.
    HostHandshake(Link& link, const MatchHeader& header, const std::string& gameVersion);
    // Reads what arrived and answers it.
    void step();
    // The match, with the joiner's name and picture as player 2's once its hello came.
    const MatchHeader& header() const { return header_; }
    // Whether the hello came and the header went.
    bool answered() const { return answered_; }

  private:
    MatchHeader header_;
    std::string gameVersion_;
    bool answered_ = false;
};

// The joiner's side: sends its hello at once, then waits for the header or a refusal.
class JoinHandshake : public Handshake {
  public:
    JoinHandshake(Link& link, const Hello& hello);
    // Reads what arrived.
    void step();
    // The host's header, once the stage is `header`.
    const MatchHeader& header() const { return header_; }
    // Takes the header and tells the host: the match starts.
    void accept();

  private:
    MatchHeader header_;
};
