/*
 * Keeps method specs by bare name. find strips the class prefix from the command text before the
 * lookup. allowListText and allowBeforeSignIn change a spec already added and do nothing for an
 * unknown name, so they must follow add.
 */
#include "MethodRegistry.h"

#include "SessionGate.h"

#include <QStringList>

void MethodRegistry::add(const QString &name, QList<ParamSpec> params, ValueType result,
                         std::function<void(ServerCall &)> handler)
{
    // The return value goes last: a Text method with one In parameter gets [that parameter,
    // ReturnParameter].
    if (result != ValueType::Null)
        params.append({QStringLiteral("ReturnParameter"), result, ParamDirection::Return});
    auto spec = std::make_shared<MethodSpec>(MethodSpec{name, std::move(params), std::move(handler)});
    m_methods.insert(name, spec);
    // Adding a name again replaces its spec and resets its count to zero.
    m_prepares.insert(name, std::make_shared<std::atomic<int>>(0));
}

const MethodSpec *MethodRegistry::find(const QString &commandText) const
{
    // "TServerMethods1.KurulumOzeti" looks up "KurulumOzeti"; text without the prefix finds
    // nothing.
    if (!commandText.startsWith(QLatin1String(classPrefix)))
        return nullptr;
    const auto it = m_methods.constFind(commandText.mid(int(qstrlen(classPrefix))));
    return it == m_methods.constEnd() ? nullptr : it->get();
}

void MethodRegistry::allowListText(const QString &name)
{
    if (const auto it = m_methods.constFind(name); it != m_methods.constEnd())
        it->get()->maxTextLength = RequestLimits::maxListTextLength;
}

void MethodRegistry::allowBeforeSignIn(const QString &name)
{
    if (const auto it = m_methods.constFind(name); it != m_methods.constEnd())
        it->get()->beforeSignIn = true;
}

QStringList MethodRegistry::names() const
{
    QStringList list = m_methods.keys();
    list.sort();
    return list;
}

int MethodRegistry::prepareCount(const QString &name) const
{
    const auto it = m_prepares.constFind(name);
    return it == m_prepares.constEnd() ? 0 : it->get()->load();
}

void MethodRegistry::notePrepared(const MethodSpec &method) const
{
    // Only the atomic counter changes, never the hash, so sessions can count at once without a
    // lock.
    if (const auto it = m_prepares.constFind(method.name); it != m_prepares.constEnd())
        ++*it->get();
}
