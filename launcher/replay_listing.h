// Reading the replays/ folder for the Replays page: every file named as a replay, outlined, each taken
// from the last reading when it has not changed since. It touches no widget, so that it can run away
// from the window's thread.
#pragma once

#include "replay/replay_file.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <atomic>
#include <optional>
#include <vector>

// What tells a file that changed from one that did not, with its name: its size and the time it was
// last written.
struct FileStamp {
    qint64 size = 0;
    qint64 modifiedNs = 0; // nanoseconds since 1970
    bool operator==(const FileStamp& other) const {
        return size == other.size && modifiedNs == other.modifiedNs;
    }
};

// The stamp of what is at `path` (a link is followed; a broken one gives its own), or none when there
// is nothing.
std::optional<FileStamp> fileStamp(const QByteArray& path);

// One file of the folder: its name's own bytes (not always UTF-8) and what the reader made of it.
struct ListedReplay {
    QByteArray file;
    FileStamp stamp;
    ReplayRead read; // an outline
    // When the match began, or for a damaged file, which has no time of its own inside, when it was
    // written: the list's order.
    qint64 when() const;
};
using ReplayListing = std::vector<ListedReplay>;

// Every entry of `folder` named *.zrp in any case (files, and also folders and the like, which the list
// shows as unreadable), newest first. A file whose name and stamp are as in `before` is taken from it
// unread. When `stop` is set it ends early with what it has.
ReplayListing listReplays(const QByteArray& folder, const ReplayListing& before,
                          const std::atomic<bool>& stop);

// The names of the entries listReplays would list, the newest written first, read without reading them.
QList<QByteArray> replayNames(const QByteArray& folder);
