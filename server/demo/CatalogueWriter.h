#pragma once

class DemoRandom;
class StoreDb;

// Writes the demo stock catalogue: `count` items numbered from 1, with codes, OEM numbers,
// makers, fitting vehicles, list and campaign prices, status and stock on hand.
class CatalogueWriter
{
public:
    CatalogueWriter(StoreDb &db, DemoRandom &random) : m_db(db), m_random(random) {}
    void write(int count);

private:
    StoreDb &m_db;
    DemoRandom &m_random;
};
