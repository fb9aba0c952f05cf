#pragma once

#include "SessionGate.h"

class SessionStore;

// The order server's gate: a call is served for the session's user, or, without a live
// session, only when its method comes before sign-in. Refusals are logged.
class SessionCheck : public SessionGate
{
public:
    explicit SessionCheck(SessionStore &sessions) : m_sessions(sessions) {}
    void admit(CallerIdentity &who, const MethodSpec &method) override;

private:
    SessionStore &m_sessions;
};
