// Reading and writing options.ini for the launcher with the game's reader and the lines it keeps.
#include "options_file.h"

#include "files/file_read.h"
#include "files/file_write.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

QByteArray optionsPath(const QString& folder) {
    return QFile::encodeName(folder + "/options.ini");
}

} // namespace

OptionsFile readOptionsFile(const QString& folder) {
    const QByteArray path = optionsPath(folder);
    OptionsFile stored;
    if (const std::optional<std::string> text = readFileStart(path.constData())) {
        stored.text = *text;
        stored.inUse = optionsInUse(*text);
    } else {
        stored.readFault = readFault(path.constData());
    }
    return stored;
}

int writeOptionsFile(const QString& folder, const OptionsFile& stored, const Options& chosen) {
    // What could not be read is never written over: its lines could not be kept.
    if (stored.readFault != 0)
        return stored.readFault == EACCES || stored.readFault == EPERM ? unreadFile : stored.readFault;
    const std::string text = rewrittenOptions(stored.text, chosen);
    const QByteArray path = optionsPath(folder);
    const QFileInfo existing(QFile::decodeName(path));
    if (text == formatOptions(Options()) && !existing.exists() && !existing.isSymLink())
        return 0;
    return writeWholeFile(path.toStdString(), text, WriteRule::replace).fault;
}
