// The replays/ folder read with the system's own calls: a name is bytes, and Qt's listing leaves out a
// name that is not UTF-8.
#include "replay_listing.h"

#include <QHash>

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace {

// Compares bytes, so a name in any encoding works: "A.ZRP" passes, and so does ".zrp" with nothing
// before it.
bool namedAsReplay(const char* name) {
    const QByteArray bytes(name);
    return bytes.size() >= 4 && bytes.right(4).toLower() == ".zrp";
}

// The names of the folder's entries named as replays; none when the folder cannot be read.
QList<QByteArray> namesIn(const QByteArray& folder) {
    QList<QByteArray> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.constData()), closedir);
    if (!dir)
        return names;
    // readdir may reuse the entry's memory at its next call, so each name is copied at once.
    while (const dirent* entry = readdir(dir.get()))
        if (namedAsReplay(entry->d_name))
            names << QByteArray(entry->d_name);
    return names;
}

} // namespace

std::optional<FileStamp> fileStamp(const QByteArray& path) {
    struct stat status;
    if (stat(path.constData(), &status) != 0 && lstat(path.constData(), &status) != 0)
        return std::nullopt;
    // Widened before multiplying: 1700000000 seconds become 1.7e18 nanoseconds, far beyond 32 bits
    // but within 64.
    return FileStamp{static_cast<qint64>(status.st_size),
                     static_cast<qint64>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

qint64 ListedReplay::when() const {
    if (read.replay)
        return read.replay->recordedAt;
    return stamp.modifiedNs / 1000000000;
}

ReplayListing listReplays(const QByteArray& folder, const ReplayListing& before,
                          const std::atomic<bool>& stop) {
    // Points into `before`, which must stay unchanged until this returns.
    QHash<QByteArray, const ListedReplay*> known;
    for (const ListedReplay& entry : before)
        known.insert(entry.file, &entry);
    ReplayListing listing;
    for (const QByteArray& name : namesIn(folder)) {
        if (stop)
            break;
        const QByteArray path = folder + '/' + name;
        // The stamp is taken before the file is read. If the file is written in between, the entry
        // keeps the older stamp and the next listing reads it again.
        const std::optional<FileStamp> stamp = fileStamp(path);
        if (!stamp)
            continue; // gone since the folder was read
        const ListedReplay* old = known.value(name);
        if (old && old->stamp == *stamp)
            listing.push_back(*old);
        else
            listing.push_back({name, *stamp, readReplayFile(path.constData(), ReplayPart::outline)});
    }
    // Names break ties, so equal times give the same order however the folder lists them: b.zrp
    // comes before a.zrp.
    std::sort(listing.begin(), listing.end(), [](const ListedReplay& a, const ListedReplay& b) {
        return a.when() != b.when() ? a.when() > b.when() : a.file > b.file;
    });
    return listing;
}

// Sorts by the time written alone, where listReplays prefers the time a match began, so a copied
// old replay can come first here. Equal times come in no fixed order.
QList<QByteArray> replayNames(const QByteArray& folder) {
    std::vector<std::pair<qint64, QByteArray>> stamped;
    for (const QByteArray& name : namesIn(folder))
        if (const std::optional<FileStamp> stamp = fileStamp(folder + '/' + name))
            stamped.emplace_back(stamp->modifiedNs, name);
    std::sort(stamped.begin(), stamped.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<QByteArray> names;
    for (const auto& entry : stamped)
        names << entry.second;
    return names;
}
