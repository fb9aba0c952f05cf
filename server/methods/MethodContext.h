#pragma once

#include "SessionStore.h"
#include "SignInThrottle.h"

#include <QString>

#include <functional>
#include <memory>

class Store;

// What the order server's method handlers share: the store and the server's settings.
struct ServerSettings
{
    // Most rows a stock search answers; a distributor's server caps broad searches.
    int searchLimit = 5000;
    // Most words of one search text; more only slow the query down.
    int searchWords = 12;
    SessionStore::Lifetime sessionLifetime;
    // Time for sessions and sign-in throttling; empty: the wall clock (tests move their own).
    std::function<qint64()> clock;
};

struct MethodContext
{
    Store &store;
    ServerSettings settings;
    // Made by registerOrderServerMethods when null.
    std::shared_ptr<SessionStore> sessions;
    std::shared_ptr<SignInThrottle> throttle;
    // SHA-256 (lowercase hex) of the installer this server's web side publishes; empty when it
    // publishes none.
    QString installerDigest;
};
