#pragma once

#include "SignInThrottle.h"

class Store;

// Sign-in failures in the store's table `giris_hatasi`, counted by every server process on
// one database together, so a guesser gains nothing by spreading attempts over them.
class StoredSignInThrottle final : public SignInThrottle
{
public:
    explicit StoredSignInThrottle(Store &store) : m_store(store) {}

protected:
    qint64 countUnlessWaiting(const QList<Counter> &counters, qint64 now) override;
    void note(Kind kind, const QString &key, qint64 now) override;
    void forget(Kind kind, const QString &key) override;

private:
    Store &m_store;
};
