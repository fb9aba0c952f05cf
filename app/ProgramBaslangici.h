#pragma once

class QApplication;

// What the program block does before the first window exists: the window style, the names and
// message font of the program, Qt's own texts in Turkish, the locale of amounts, and the general
// error report for errors no handler caught.
namespace ProgramBaslangici {
void uygula(QApplication &app);
// The program's names (window titles, the settings of Qt) and the large font of messages.
void uygulamaAdlariniKur();
// Qt's own texts (text field menus, file dialogs) from Qt's Turkish translation, once.
void qtMetinleriniTurkceKur(QApplication &app);
// Errors no task handler caught go to the message dialog (part of uygula; the client module,
// with its own copy of the task code, sets it for that copy too).
void genelHataRaporunuKur();
}
