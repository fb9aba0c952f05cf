#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtEndian>

#include <cstring>

// Writer of frame payloads; every number goes little-endian, as docs/protocol.md fixes.
class ByteWriter
{
public:
    explicit ByteWriter(QByteArray &target) : m_out(target) {}

    void u8(quint8 v) { m_out.append(char(v)); }
    void u16(quint16 v) { littleEndian(v); }
    void u32(quint32 v) { littleEndian(v); }
    void i32(qint32 v) { littleEndian(v); }
    void i64(qint64 v) { littleEndian(v); }
    void f64(double v) { littleEndian(v); }
    void bytes(QByteArrayView v)
    {
        u32(quint32(v.size()));
        m_out.append(v.data(), v.size());
    }
    void text(const QString &v) { bytes(v.toUtf8()); }

    // Appends v in the wire's byte order, whatever the host's order is.
    template<class T>
    static void appendLittleEndian(QByteArray &out, T v)
    {
        const T le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char *>(&le), qsizetype(sizeof le));
    }

private:
    template<class T>
    void littleEndian(T v) { appendLittleEndian(m_out, v); }
    QByteArray &m_out;
};

// Bounds-checked reader over one received payload; any overrun raises DSException, so a
// truncated or lying frame can never read past its end or allocate more than it holds.
class ByteReader
{
public:
    explicit ByteReader(QByteArrayView data) : m_data(data) {}

    quint8 u8() { return scalar<quint8>(); }
    quint16 u16() { return scalar<quint16>(); }
    quint32 u32() { return scalar<quint32>(); }
    qint32 i32() { return scalar<qint32>(); }
    qint64 i64() { return scalar<qint64>(); }
    double f64() { return scalar<double>(); }
    QByteArrayView bytes()
    {
        const quint32 n = u32();
        need(n);
        QByteArrayView v = m_data.sliced(m_pos, n);
        m_pos += n;
        return v;
    }
    // The next `n` bytes as they are.
    QByteArrayView raw(quint64 n)
    {
        need(n);
        QByteArrayView v = m_data.sliced(m_pos, qsizetype(n));
        m_pos += qsizetype(n);
        return v;
    }
    QString text()
    {
        const QByteArrayView v = bytes();
        return QString::fromUtf8(v.data(), v.size());
    }

    qsizetype remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return remaining() == 0; }
    void expectEnd() const;

private:
    void need(quint64 n) const;
    template<class T>
    T scalar()
    {
        need(sizeof(T));
        T v;
        std::memcpy(&v, m_data.data() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return qFromLittleEndian(v);
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};
