// The launcher's side of the game's online play: the arguments that host or join a match, and the status
// lines the game prints while it does, read into a state with its code and details.
#pragma once

#include "online/host_address.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

enum class OnlineState { waiting, connecting, connected, roundTrip, refused, failed, ended, unknown };

// The codes the game words its refusals, failures and ends with, in the order of the texts for them.
inline constexpr const char* refusedCodes[] = {"version", "busy", "level", "cancelled"};
inline constexpr const char* failedCodes[] = {"port", "address", "unreachable", "level"};
inline constexpr const char* endedCodes[] = {"over", "escape", "peer-escape", "peer-lost", "desync"};
constexpr int refusedCodeCount = static_cast<int>(std::size(refusedCodes));
constexpr int failedCodeCount = static_cast<int>(std::size(failedCodes));
constexpr int endedCodeCount = static_cast<int>(std::size(endedCodes));

// One status line. A code the lists above lack keeps the game's word for it, and so does a line the
// launcher cannot read as a state: `word` then holds everything after "online ".
struct OnlineStatus {
    OnlineState state = OnlineState::unknown;
    int code = -1;   // the code's place in its list; -1 for a code not listed, or a state without codes
    QString word;    // the code as written, or the unreadable line
    QString details; // what follows the code: the other's version, the address, the frame
    QString address; // connecting: whom
    int number = -1; // the port (waiting, connecting), the round trip in ms (connected, roundTrip)
};

// A line longer than this is no status line, and neither is one that does not begin with "online ".
constexpr int longestStatusLine = 256;

// Cuts the game's output into lines as it comes, in pieces of any size. A line longer than a status line
// is dropped whole, so what is held stays small whatever the game writes.
class StatusLines {
  public:
    // The lines these bytes end, without their \n.
    QList<QByteArray> take(const QByteArray& bytes);
    // Once the output has ended: its last line if that had no \n, else nothing.
    QByteArray rest();

  private:
    QByteArray partial_;    // the start of a line whose end has not come yet
    bool skipping_ = false; // within a line too long to be a status
};

// The status a line of the game's standard output gives (without its \n; a \r before it goes), or none.
std::optional<OnlineStatus> parseOnlineLine(const QByteArray& line);

// An address as typed to join: the host (an IPv6 address without its brackets) and the port it names,
// if it names one ("name:port", "[v6]:port"). None for an empty address, or one with spaces or a port
// that cannot be.
struct TypedAddress {
    QString host;
    std::optional<int> port;
};
std::optional<TypedAddress> readTypedAddress(const QString& typed);

// The game's arguments for hosting on `port`, and for joining `host` at `port` (an IPv6 host in brackets).
std::vector<std::string> hostArguments(int port);
std::vector<std::string> joinArguments(const QString& host, int port);
