#pragma once

#include "PgSql.h"
#include "StoreStatement.h"

#include <vector>

struct pg_result;
class PgDb;

// One statement on PostgreSQL. Parameters are sent as text with the type their bind call
// gives (bigint, double precision, text, bytea as binary); the whole answer arrives on the
// first step and the rows are walked from there. Values are read from PostgreSQL's text form.
class PgStatement final : public StatementEngine
{
public:
    PgStatement(PgDb &db, PgSql::Translated sql, bool keep);
    ~PgStatement() override;
    PgStatement(const PgStatement &) = delete;
    PgStatement &operator=(const PgStatement &) = delete;

    void bindInt(int position, qint64 value) override;
    void bindDouble(int position, double value) override;
    void bindText(int position, QByteArrayView utf8) override;
    void bindBlob(int position, QByteArrayView bytes) override;
    void bindNull(int position) override;
    bool step() override;
    void reset() override;
    void clear() override;
    int columnCount() const override;
    const char *columnName(int column) const override;
    bool isNull(int column) const override;
    qint64 int64(int column) const override;
    double real(int column) const override;
    QByteArrayView utf8(int column) const override;
    QByteArray blob(int column) const override;

private:
    struct Param
    {
        unsigned type = 0;
        bool null = true;
        bool binary = false;
        QByteArray value;
    };
    Param &slot(int position);
    void execute();
    void dropResult();

    PgDb &m_db;
    PgSql::Translated m_sql;
    bool m_keep;
    std::vector<Param> m_params;
    pg_result *m_result = nullptr;
    int m_row = -1;
    int m_rows = 0;
};
