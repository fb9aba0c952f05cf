#pragma once

#include "RequestLimits.h"
#include "WireTypes.h"

#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class ServerCall;
class SessionGate;

struct MethodSpec
{
    QString name;
    QList<ParamSpec> params; // the return value, when there is one, is the last entry
    std::function<void(ServerCall &)> handler;
    bool beforeSignIn = false; // callable on a connection without a session
    int maxTextLength = RequestLimits::maxTextLength; // characters of one text argument
};

// The methods a server offers, by name ("TServerMethods1." + name is the command text).
// Filled before the server starts listening; read-only afterwards, so sessions share it.
class MethodRegistry
{
public:
    static constexpr const char *classPrefix = "TServerMethods1.";

    // Parameters as (name, type, direction); `result` Null means no return value.
    void add(const QString &name, QList<ParamSpec> params, ValueType result, std::function<void(ServerCall &)> handler);
    const MethodSpec *find(const QString &commandText) const;
    // Marks a method as one that comes before sign-in, so a connection without a session may call it.
    void allowBeforeSignIn(const QString &name);
    // Lets the text arguments of a method that takes a list in one text be longer than usual.
    void allowListText(const QString &name);
    QStringList names() const;

    // The check every call of a server on this registry passes; none: every call is served.
    void setSessionGate(std::shared_ptr<SessionGate> gate) { m_gate = std::move(gate); }
    SessionGate *sessionGate() const { return m_gate.get(); }

    // Run after every call (served or refused) on the thread that served it, e.g. to hand back
    // a database connection the call took.
    void setCallEnd(std::function<void()> callEnd) { m_callEnd = std::move(callEnd); }
    void callEnded() const
    {
        if (m_callEnd)
            m_callEnd();
    }

    // How often each method was prepared, so tests can see that a proxy prepares once.
    int prepareCount(const QString &name) const;
    void notePrepared(const MethodSpec &method) const;

private:
    QHash<QString, std::shared_ptr<MethodSpec>> m_methods;
    mutable QHash<QString, std::shared_ptr<std::atomic<int>>> m_prepares;
    std::shared_ptr<SessionGate> m_gate;
    std::function<void()> m_callEnd;
};

// Shorthands for parameter lists.
inline ParamSpec inParam(const char *name, ValueType type)
{
    return {QLatin1String(name), type, ParamDirection::In};
}
inline ParamSpec outParam(const char *name, ValueType type)
{
    return {QLatin1String(name), type, ParamDirection::Out};
}
