#pragma once

#include "DemoUsers.h"

class DemoRandom;
class StoreDb;

// Writes the sales representatives, `customers` customer accounts, the demo users (their
// passwords hashed) and their workstations.
class AccountWriter
{
public:
    AccountWriter(StoreDb &db, DemoRandom &random) : m_db(db), m_random(random) {}
    void write(int customers, const QList<DemoUsers::Credential> &credentials, PasswordHash::Cost cost);

private:
    void writeCustomer(int carino);

    StoreDb &m_db;
    DemoRandom &m_random;
};
