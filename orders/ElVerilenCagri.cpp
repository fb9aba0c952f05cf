#include "orders/ElVerilenCagri.h"

#include "remote/DSConnection.h"

#include <exception>

namespace ElVerilenCagri {

void bekleyerek(const DSConnection &bag, const CallFrame::Call &call)
{
    std::shared_ptr<DSConnection> kopya = bag.clone();
    auto hata = std::make_shared<std::exception_ptr>();
    // `call` is only used while we wait below, so the reference stays valid.
    const platform::TaskHandle gorev = platform::Task::run(nullptr, [kopya, hata, &call] {
        try {
            CallFrame::onHandedConnection(*kopya, call);
        } catch (...) {
            *hata = std::current_exception();
        }
    });
    gorev.wait();
    if (*hata)
        std::rethrow_exception(*hata);
}

} // namespace ElVerilenCagri
