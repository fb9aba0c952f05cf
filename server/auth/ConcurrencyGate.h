#pragma once

#include <condition_variable>
#include <mutex>
#include <utility>

// Lets at most `limit` callers through at once; the others wait their turn. What runs and waits can be read, for tests and the log.
class ConcurrencyGate
{
public:
    explicit ConcurrencyGate(int limit) : m_limit(limit) {}
    ConcurrencyGate(const ConcurrencyGate &) = delete;
    ConcurrencyGate &operator=(const ConcurrencyGate &) = delete;

    // A place inside the gate, given back when destroyed.
    class Turn
    {
    public:
        Turn(Turn &&other) noexcept : m_gate(std::exchange(other.m_gate, nullptr)) {}
        Turn &operator=(Turn &&) = delete;
        Turn(const Turn &) = delete;
        ~Turn();

    private:
        friend class ConcurrencyGate;
        explicit Turn(ConcurrencyGate *gate) : m_gate(gate) {}
        ConcurrencyGate *m_gate;
    };

    // Waits until a place is free.
    [[nodiscard]] Turn enter();

    int limit() const { return m_limit; }
    int running() const;
    int waiting() const;
    // The most that ran at once so far.
    int mostRunning() const;

private:
    void leave();

    const int m_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_placeFree;
    int m_running = 0;
    int m_waiting = 0;
    int m_mostRunning = 0;
};
