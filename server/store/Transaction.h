#pragma once

#include "StoreDb.h"

// A write transaction of the order store (StoreDb::beginWrite: one writer at a time over the
// whole store); rolled back when it goes out of scope without commit(), so an error or
// exception never leaves half a change.
class Transaction
{
public:
    explicit Transaction(StoreDb &db, WriteScope scope = {});
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    StoreDb &m_db;
    bool m_done = false;
};
