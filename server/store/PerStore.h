#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

// The one T of the store at `location` (a file or a database address), made on first use and
// shared by every connection of the process to that store.
template<class T>
T &perStore(const QString &location)
{
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<T>> made;
    std::lock_guard lock(mutex);
    std::shared_ptr<T> &one = made[location];
    if (!one)
        one = std::make_shared<T>();
    return *one;
}
