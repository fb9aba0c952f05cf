#pragma once

#include "DSException.h"
#include "JsonObjectForm.h"
#include "SessionGate.h"
#include "Value.h"
#include "WireCodec.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

struct MethodSpec;

// One execution of a server method: typed access to the inputs by position, and the outputs,
// result value, result set or stream that the handler answers.
class ServerCall
{
public:
    ServerCall(const MethodSpec &method, QList<Value> inputs);

    const MethodSpec &method() const { return m_method; }
    // Who the connection speaks for (anonymous on a server without a session gate).
    const CallerIdentity &caller() const { return m_caller; }
    void setCaller(const CallerIdentity &caller) { m_caller = caller; }
    const Value &in(int position) const;
    QString text(int position) const { return in(position).toText(); }
    qint32 int32(int position) const { return in(position).toInt32(); }
    double real(int position) const { return in(position).toDouble(); }
    bool boolean(int position) const { return in(position).toBool(); }
    // An object argument in the JSON object form; null gives nullptr, malformed text raises.
    template<class R>
    std::shared_ptr<R> object(int position) const
    {
        const Value &v = in(position);
        return v.isNull() ? nullptr : fromJsonObjectForm<R>(v.json());
    }

    void setOut(int position, const Value &value);
    void setResult(const Value &value);
    template<class R>
    void setResultObject(const R *record)
    {
        setResult(record ? Value::object(toJsonObjectForm(*record)) : Value());
    }
    void setResultSet(RowBatchWriter &&rows);
    // A result set made while it is sent: `next` adds rows to the writer, a batch or so at a
    // time, and answers false once the last row is in. The answer's first rows are on the wire
    // while a long query still steps. An exception from `next` ends the rows with an error.
    // `announcedRows`: how many rows `next` will give when that is known beforehand (the client
    // then sets its table's room aside once); -1 when not. A source that gives another number
    // of rows has its answer refused by the client.
    using RowSource = std::function<bool(RowBatchWriter &)>;
    void streamResultSet(const QList<ColumnDesc> &columns, RowSource next, qint64 announcedRows = -1);
    void setStream(const QByteArray &bytes);

    const QList<Value> &answers() const { return m_answers; }
    const std::optional<RowBatchWriter> &rows() const { return m_rows; }
    std::optional<RowBatchWriter> &rows() { return m_rows; }
    const RowSource &rowSource() const { return m_rowSource; }
    const std::optional<QByteArray> &streamBytes() const { return m_stream; }

private:
    int returnPosition() const;

    const MethodSpec &m_method;
    CallerIdentity m_caller;
    QList<Value> m_inputs;
    QList<Value> m_answers;
    std::optional<RowBatchWriter> m_rows;
    RowSource m_rowSource;
    std::optional<QByteArray> m_stream;
};
