#pragma once

#include <QStringList>

class GomuluTarayiciYapici;

// Loads the embedded-browser plugin once per run, on first use, from the program's private
// library folder (../lib/parvela beside the program) or from PARVELA_EKLENTI_DIZINI.
namespace GomuluTarayiciYukleyici {
// The plugin's maker; nullptr when the plugin or the engine under it cannot be loaded.
GomuluTarayiciYapici *yapici();
// Whether yapici() was asked already in this run.
bool denendi();
// The folders searched, in order.
QStringList dizinler();
} // namespace GomuluTarayiciYukleyici
