#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A bottom button of the grid windows ("Kapat", "Excel Kaydet"): named as the window's code
// finds it, never taking Enter from the grid, as tall as the others.
QPushButton *pencereDugmesi(QWidget *pencere, const QString &metin, const QString &ad);
