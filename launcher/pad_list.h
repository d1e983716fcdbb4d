// Asking the game which pads are connected, so that the launcher offers exactly the names it will match.
#pragma once

#include <QByteArray>
#include <QList>

#include <functional>

class QObject;
class QProcess;

// Runs "./Zarbo --list-pads" in `folder` without waiting for it and hands `done` the names it printed,
// one pad a line, each name the bytes the game printed (the game matches pads by those). A game that cannot
// run, fails, prints too much or takes too long lists none. Returns the listing's process, a child of
// `owner`; to end it without a word, disconnect it and delete it.
QProcess* listPads(const QString& folder, QObject* owner, std::function<void(const QList<QByteArray>&)> done);
