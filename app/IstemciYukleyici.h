#pragma once

class Tgirisform;

// Loads the module with the rest of the client (IstemciModulu) once the login window has been
// painted: on a worker thread, so the window stays responsive, then hands the window to the
// module on the UI thread. Until then the window works on its own (typing, the remembered user,
// "Vazgeç"); a "Giriş" pressed meanwhile starts as soon as the module has the window.
namespace IstemciYukleyici {
void ilkBoyamadanSonraYukle(Tgirisform *giris);
}
