// Acting as the ordinary user "nobody" in the launcher's tests, with paths held as QString.
#pragma once

#include "../ordinary_user.h"

#include <QByteArray>
#include <QString>

inline bool giveToOrdinaryUser(const QString& path, mode_t mode) {
    return giveToOrdinaryUser(path.toLocal8Bit().toStdString(), mode);
}

inline mode_t modeOf(const QString& path) {
    return modeOf(path.toLocal8Bit().toStdString());
}
