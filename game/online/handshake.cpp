// The handshake's messages on both sides. Datagrams that do not decode, or come at the wrong moment,
// are dropped: only the other side's messages in their order move a handshake on.
#include "online/handshake.h"

#include <utility>

void Handshake::refuse(ByeReason reason, const std::string& details) {
    // The details are cut to the length the decoder accepts; a longer bye would not decode, and
    // the other side would drop it and go on waiting.
    refusal_ = Bye{reason, -1, details.substr(0, replayVersionLimit)};
    byPeer_ = false;
    stage_ = HandshakeStage::refused;
    link_.send(encodeMessage(refusal_), true);
}

bool Handshake::next(Message& message) {
    std::string datagram;
    // A datagram that does not decode is skipped within the same call, so false means the link is
    // empty or the handshake is refused.
    while (stage_ != HandshakeStage::refused && link_.receive(datagram)) {
        DecodedMessage decoded = decodeMessage(datagram);
        if (!decoded.message)
            continue;
        if (const Bye* bye = std::get_if<Bye>(&*decoded.message)) {
            refusal_ = *bye;
            byPeer_ = true;
            if (bye->reason == ByeReason::version)
                peerVersion_ = bye->details;
            stage_ = HandshakeStage::refused;
            return false;
        }
        message = std::move(*decoded.message);
        return true;
    }
    return false;
}

HostHandshake::HostHandshake(Link& link, const MatchHeader& header, const std::string& gameVersion)
    : Handshake(link), header_(header), gameVersion_(gameVersion) {}

void HostHandshake::step() {
    Message message;
    while (stage_ == HandshakeStage::talking && next(message)) {
        // Once answered_ is set, a repeated hello matches neither branch and is dropped, as is an
        // accept that comes before the header went.
        if (const Hello* hello = std::get_if<Hello>(&message); hello && !answered_) {
            if (hello->protocol != onlineProtocolVersion || hello->gameVersion != gameVersion_) {
                peerVersion_ = hello->gameVersion;
                refuse(ByeReason::version, gameVersion_);
                return;
            }
            // The joiner's name and picture go in before the header is encoded, so both machines
            // hold the same settings.
            header_.settings.name2 = hello->name;
            header_.settings.image2 = hello->picture;
            link_.send(encodeMessage(header_), true);
            answered_ = true;
        } else if (std::holds_alternative<Accept>(message) && answered_) {
            // Leaving the talking stage ends the loop, so datagrams behind the accept stay in the
            // link for its next reader.
            stage_ = HandshakeStage::ready;
        }
    }
}

JoinHandshake::JoinHandshake(Link& link, const Hello& hello) : Handshake(link) {
    // The hello goes out only here, and EnetLink drops what is sent while not connected, so that
    // link must be connected before this is constructed.
    link_.send(encodeMessage(hello), true);
}

void JoinHandshake::step() {
    Message message;
    while (stage_ == HandshakeStage::talking && next(message))
        if (MatchHeader* header = std::get_if<MatchHeader>(&message)) {
            header_ = std::move(*header);
            stage_ = HandshakeStage::header;
        }
}

void JoinHandshake::accept() {
    link_.send(encodeMessage(Accept{}), true);
    stage_ = HandshakeStage::ready;
}
