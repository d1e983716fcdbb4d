// Reading and writing options.ini for the launcher with the game's parser and formatter.
#include "options_file.h"

#include "files/file_read.h"
#include "settings_file.h"

#include <QFile>
#include <QFileInfo>

#include <string>
#include <vector>

namespace {

QByteArray optionsPath(const QString& folder) {
    return QFile::encodeName(folder + "/options.ini");
}

} // namespace

Options readOptionsFile(const QString& folder) {
    const std::optional<std::string> text = readFileStart(optionsPath(folder).constData());
    std::vector<std::string> ignored;
    return text ? parseOptions(*text, ignored) : Options();
}

int writeOptionsFile(const QString& folder, const Options& chosen) {
    const std::string text = formatOptions(chosen);
    const QByteArray path = optionsPath(folder);
    const QFileInfo existing(QFile::decodeName(path));
    if (text == formatOptions(Options()) && !existing.exists() && !existing.isSymLink())
        return 0;
    return replaceFile(path.toStdString(), text);
}
