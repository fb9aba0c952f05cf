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
    // Takes a share of the items off sale (one in fifty), and one item of the dealer's oldest
    // order of two lines or more, so that reordering it meets an item no longer sold. Runs
    // after the trade history is written.
    void withdrawSome();

private:
    StoreDb &m_db;
    DemoRandom &m_random;
};
