#include "Transaction.h"


Transaction::Transaction(StoreDb &db, WriteScope scope) : m_db(db)
{
    m_db.beginWrite(scope);
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_db.rollback();
    } catch (...) {
        // The connection already rolled back on its own (e.g. after a full disk); nothing to undo.
    }
}

void Transaction::commit()
{
    m_db.commit();
    m_done = true;
}
