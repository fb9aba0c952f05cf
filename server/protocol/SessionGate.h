#pragma once

#include <QString>

struct MethodSpec;

// Who a connection speaks for. The secret is what the client presented in its greeting; the
// gate turns it into a user for every call that needs one.
struct CallerIdentity
{
    QString secret;
    QString address; // the peer's IP address
    int userId = 0; // 0: nobody signed in
    QString workstation;

    bool signedIn() const { return userId > 0; }
};

// Decides which calls a connection may make. A server without a gate serves everyone (the
// test stand-ins); the order server installs one that checks sessions.
class SessionGate
{
public:
    virtual ~SessionGate() = default;

    // Fills `who` from its secret before a call of `method`. Raises a refusal (already
    // logged) when the method needs a session and the secret names no live one.
    virtual void admit(CallerIdentity &who, const MethodSpec &method) = 0;
};
