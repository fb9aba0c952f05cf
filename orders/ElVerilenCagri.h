#pragma once

#include "platform/Task.h"
#include "remote/CallFrame.h"
#include "remote/DSConnection.h"

#include <memory>
#include <optional>

class QObject;

// Calls of the order-line windows on the connection their opener handed them, opened without
// a connection check: an unreachable server or a failed call raises, and the error reaches the
// general error report with its own text. Every call runs on a worker over a clone made here,
// on the UI thread, so the handed connection itself is only ever used by the UI thread.
namespace ElVerilenCagri {

// In the background. `done` runs on the UI thread while `context` lives, with what `call`
// copied out of the proxy, or with nothing when the call raised (the task's error reporter,
// the general error report, has the error).
template<class R, class Call, class Done>
platform::TaskHandle arkaPlanda(QObject *context, const DSConnection &bag, Call call, Done done)
{
    std::shared_ptr<DSConnection> kopya = bag.clone();
    auto sonuc = std::make_shared<std::optional<R>>();
    return platform::Task::run(
        context,
        [kopya, call = std::move(call), sonuc] {
            CallFrame::onHandedConnection(*kopya, [&](TServerMethods1Client &vekil) { sonuc->emplace(call(vekil)); });
        },
        [sonuc, done = std::move(done)] { done(std::move(*sonuc)); });
}

// A short change the user waits for: the window keeps painting and serving finished tasks but
// takes no input until the server has answered. An error of the call is raised again here.
void bekleyerek(const DSConnection &bag, const CallFrame::Call &call);

} // namespace ElVerilenCagri
