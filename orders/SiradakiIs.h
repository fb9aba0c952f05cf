#pragma once

#include <functional>
#include <utility>

// One background job of a kind at a time. A request made while one runs waits (only the newest
// is kept) and starts when the running one has ended, so two loads never fill the same table
// at once and a burst of requests costs two calls, not one per request.
class SiradakiIs
{
public:
    // Starts the job; it must call `bitti` on the UI thread when it has ended, whichever way.
    using Is = std::function<void(std::function<void()> bitti)>;

    void iste(Is is)
    {
        if (m_suruyor) {
            m_bekleyen = std::move(is);
            return;
        }
        baslat(std::move(is));
    }

    bool suruyor() const { return m_suruyor; }

private:
    void baslat(Is is)
    {
        m_suruyor = true;
        is([this] {
            m_suruyor = false;
            if (m_bekleyen)
                baslat(std::exchange(m_bekleyen, nullptr));
        });
    }

    bool m_suruyor = false;
    Is m_bekleyen;
};
