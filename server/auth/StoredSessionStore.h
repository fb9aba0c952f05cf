#pragma once

#include "SessionStore.h"

class Store;

// Sessions in the store's table `oturum`, so that every server process on one database knows
// every session: a client signed in through one server is served by any other. A session's
// last use is written again only once a thousandth of the idle time has passed, so a call does
// not cost a write; a session may end that much early.
class StoredSessionStore final : public SessionStore
{
public:
    StoredSessionStore(Store &store, Lifetime lifetime = {}) : SessionStore(lifetime), m_store(store) {}

    QString open(int userId, const QString &workstation) override;
    std::optional<Session> find(const QString &secret) override;
    void close(const QString &secret) override;
    void closeUser(int userId) override;
    int count() override;

private:
    Store &m_store;
};
