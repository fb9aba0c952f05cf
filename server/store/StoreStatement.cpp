/*
 * Forwards each bind, step and read of a StoreStatement to its StatementEngine and settles the
 * engine when the handle ends. An owned engine is deleted; a kept one is cleared of its rows and
 * bindings and then given back, so StoreDb::cached may lend it again.
 */
#include "StoreStatement.h"

StoreStatement::StoreStatement(std::unique_ptr<StatementEngine> owned) : m_engine(owned.release()), m_owned(true)
{
}

StoreStatement::StoreStatement(StatementEngine &kept) : m_engine(&kept), m_owned(false)
{
}

// The moved-from handle loses its engine, so its destructor returns at once; m_owned is copied as
// is.
StoreStatement::StoreStatement(StoreStatement &&other) noexcept
    : m_engine(std::exchange(other.m_engine, nullptr)), m_owned(other.m_owned)
{
}

StoreStatement::~StoreStatement()
{
    if (!m_engine)
        return;
    if (m_owned) {
        delete m_engine;
    } else {
        // Cleared before giveBack, so the next borrower never sees this handle's bindings or
        // cursor.
        m_engine->clear();
        m_engine->giveBack();
    }
}

StoreStatement &StoreStatement::bind(int position, int value)
{
    m_engine->bindInt(position, value);
    return *this;
}

StoreStatement &StoreStatement::bind(int position, qint64 value)
{
    m_engine->bindInt(position, value);
    return *this;
}

StoreStatement &StoreStatement::bind(int position, double value)
{
    m_engine->bindDouble(position, value);
    return *this;
}

StoreStatement &StoreStatement::bind(int position, const QString &value)
{
    m_engine->bindText(position, value.toUtf8());
    return *this;
}

StoreStatement &StoreStatement::bind(int position, const char *utf8)
{
    // A null pointer binds SQL NULL, not empty text.
    if (!utf8)
        m_engine->bindNull(position);
    else
        m_engine->bindText(position, QByteArrayView(utf8, qstrlen(utf8)));
    return *this;
}

StoreStatement &StoreStatement::bindBlob(int position, QByteArrayView bytes)
{
    m_engine->bindBlob(position, bytes);
    return *this;
}

StoreStatement &StoreStatement::bindNull(int position)
{
    m_engine->bindNull(position);
    return *this;
}

void StoreStatement::run()
{
    while (step()) {
    }
    // Because reset keeps the bindings, run can be called again after rebinding only the positions
    // that change.
    reset();
}

QString StoreStatement::text(int column) const
{
    const QByteArrayView v = m_engine->utf8(column);
    return QString::fromUtf8(v.data(), v.size());
}
