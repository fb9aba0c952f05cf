#pragma once

class DSConnection;
class TSonucBilgisi;

// The orderly end of the program: the exit notice goes to the server on a worker task and the
// process ends when the notice is through, or when `enUzunBeklemeMs` has passed against a
// server that does not answer, whichever comes first.
//
// The event loop must outlive the closed main window until then, so Qt's quit on the last
// closed window is turned off here; the window is never destroyed before the process ends, so
// no completion can run against a dead window.
namespace CikisBildirimi {

constexpr int varsayilanBeklemeMs = 3000;

void gonderVeBitir(const DSConnection &bagc, const TSonucBilgisi &bilgi, int enUzunBeklemeMs = varsayilanBeklemeMs);

} // namespace CikisBildirimi
