#include "platform/FontWarmup.h"

#include <dlfcn.h>

namespace platform {

FontWarmup::FontWarmup()
{
    // Looked up rather than linked: the library is the one Qt's font database already loaded.
    using FcInit = int (*)();
    if (const auto init = reinterpret_cast<FcInit>(dlsym(RTLD_DEFAULT, "FcInit")))
        m_thread = std::thread(init);
}

FontWarmup::~FontWarmup()
{
    wait();
}

void FontWarmup::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace platform
