#include "CikisBildirimi.h"

#include "identity/TSonucBilgisi.h"
#include "platform/ProcessEnd.h"
#include "platform/Task.h"
#include "remote/CallFrame.h"
#include "remote/DSConnection.h"
#include "remote/TServerMethods1Client.h"

#include <QGuiApplication>
#include <QTimer>

#include <atomic>
#include <memory>

namespace CikisBildirimi {

void gonderVeBitir(const DSConnection &bagc, const TSonucBilgisi &bilgi, int enUzunBeklemeMs)
{
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // Whichever of the two comes first ends the process; the other finds it done.
    auto bitti = std::make_shared<std::atomic_bool>(false);
    auto bitir = [bitti] {
        if (!bitti->exchange(true))
            platform::endProcess(0);
    };

    auto kopya = std::shared_ptr<DSConnection>(bagc.clone());
    auto kayit = std::make_shared<TSonucBilgisi>(bilgi);
    platform::Task::run(
        nullptr,
        [kopya, kayit] {
            try {
                CallFrame::onOwnClone(*kopya, 0, [&](TServerMethods1Client &p) {
                    p.CikisGonder(std::make_unique<TSonucBilgisi>(*kayit));
                });
            } catch (const std::exception &) {
                // The exit notice is best effort: the program ends all the same.
            }
        },
        bitir);
    QTimer::singleShot(enUzunBeklemeMs, QCoreApplication::instance(), bitir);
}

} // namespace CikisBildirimi
