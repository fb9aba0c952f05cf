#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <memory>

// One engine's prepared statement, behind StoreStatement. Positions count from 1 for
// parameters (as the SQL's ?N) and from 0 for columns.
class StatementEngine
{
public:
    virtual ~StatementEngine() = default;

    virtual void bindInt(int position, qint64 value) = 0;
    virtual void bindDouble(int position, double value) = 0;
    virtual void bindText(int position, QByteArrayView utf8) = 0;
    virtual void bindBlob(int position, QByteArrayView bytes) = 0;
    virtual void bindNull(int position) = 0;

    virtual bool step() = 0;
    // Back to before the first row; the bindings stay.
    virtual void reset() = 0;
    // Back to before the first row with no bindings, for the next user of a kept statement.
    virtual void clear() = 0;

    virtual int columnCount() const = 0;
    virtual const char *columnName(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    virtual qint64 int64(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QByteArrayView utf8(int column) const = 0;
    virtual QByteArray blob(int column) const = 0;

    // A kept statement serves one handle at a time: false when a handle to it is still alive
    // (a caller holding two at once, or the rows of a streamed answer still being read after the
    // call gave its pooled connection to another). StoreDb::cached then makes a one-off instead.
    bool lend() { return !m_lent.exchange(true, std::memory_order_acquire); }
    void giveBack() { m_lent.store(false, std::memory_order_release); }
    bool isLent() const { return m_lent.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_lent{false};
};

// One prepared statement of the order store, whatever the engine. Binding is by position
// (1-based, as ?N in the SQL counts); a kept statement (StoreDb::cached) is only cleared when
// this handle goes away, an owned one is destroyed.
class StoreStatement
{
public:
    explicit StoreStatement(std::unique_ptr<StatementEngine> owned);
    // `kept` must have been lent to this handle (StatementEngine::lend); it is given back with it.
    explicit StoreStatement(StatementEngine &kept);
    ~StoreStatement();
    StoreStatement(StoreStatement &&other) noexcept;
    StoreStatement(const StoreStatement &) = delete;
    StoreStatement &operator=(const StoreStatement &) = delete;
    StoreStatement &operator=(StoreStatement &&) = delete;

    StoreStatement &bind(int position, int value);
    StoreStatement &bind(int position, qint64 value);
    StoreStatement &bind(int position, double value);
    StoreStatement &bind(int position, const QString &value);
    StoreStatement &bind(int position, const char *utf8);
    StoreStatement &bindBlob(int position, QByteArrayView bytes);
    StoreStatement &bindNull(int position);

    // Binds the arguments to positions 1, 2, ... in order.
    template<class... A>
    StoreStatement &bindAll(const A &...args)
    {
        int position = 0;
        (bind(++position, args), ...);
        return *this;
    }

    // Next row: true while there is one. Raises on any error.
    bool step() { return m_engine->step(); }
    // Runs a statement that returns no rows (or ignores them).
    void run();
    void reset() { m_engine->reset(); }

    int columnCount() const { return m_engine->columnCount(); }
    const char *columnName(int column) const { return m_engine->columnName(column); }
    bool isNull(int column) const { return m_engine->isNull(column); }
    int int32(int column) const { return int(m_engine->int64(column)); }
    qint64 int64(int column) const { return m_engine->int64(column); }
    double real(int column) const { return m_engine->real(column); }
    QString text(int column) const;
    QByteArrayView utf8(int column) const { return m_engine->utf8(column); }
    QByteArray blob(int column) const { return m_engine->blob(column); }

private:
    StatementEngine *m_engine;
    bool m_owned;
};
