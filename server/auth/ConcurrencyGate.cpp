/*
 * enter blocks under one mutex until fewer than the limit run, then counts the caller in and
 * returns a Turn. Destroying that Turn calls leave, which counts it out and wakes one waiter.
 */
#include "ConcurrencyGate.h"

#include <algorithm>

ConcurrencyGate::Turn::~Turn()
{
    // A moved-from Turn holds null, so each place is given back once.
    if (m_gate)
        m_gate->leave();
}

ConcurrencyGate::Turn ConcurrencyGate::enter()
{
    std::unique_lock lock(m_mutex);
    ++m_waiting;
    m_placeFree.wait(lock, [this] { return m_running < m_limit; });
    --m_waiting;
    ++m_running;
    m_mostRunning = std::max(m_mostRunning, m_running);
    return Turn(this);
}

void ConcurrencyGate::leave()
{
    {
        std::lock_guard lock(m_mutex);
        --m_running;
    }
    m_placeFree.notify_one();
}

int ConcurrencyGate::running() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

int ConcurrencyGate::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting;
}

int ConcurrencyGate::mostRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_mostRunning;
}
