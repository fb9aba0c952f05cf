#pragma once

#include <thread>

namespace platform {

// Reads the system's font configuration on a helper thread. Qt reads it on the UI thread when it
// lays out the first text, and that takes about as long as the rest of the way to the first
// window; started first thing, it runs beside the set-up of the application instead.
// wait() before the first widget with text, so that Qt finds the configuration read and does not
// read it a second time beside the helper. Does nothing where Qt does not use fontconfig (the
// library is then not in the process).
class FontWarmup
{
public:
    FontWarmup();
    ~FontWarmup();
    FontWarmup(const FontWarmup &) = delete;
    FontWarmup &operator=(const FontWarmup &) = delete;

    void wait();

private:
    std::thread m_thread;
};

} // namespace platform
