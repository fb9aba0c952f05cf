#pragma once

class Tgirisform;

// The meeting point of the program file and the module with the rest of the client (the main
// window, its tabs and everything that talks to the servers). The program file shows the login
// window, loads the module and calls its entry once, on the UI thread.
namespace IstemciModulu {
inline constexpr char dosyaAdi[] = "libparvela_istemci.so";
inline constexpr char baslatAdi[] = "parvela_istemci_baslat";
using Baslat = void (*)(Tgirisform *giris);
}

// The entry (baslatAdi): takes over `giris`, already shown, gives it its sign-in flow and opens
// the main window after it.
extern "C" void parvela_istemci_baslat(Tgirisform *giris);
