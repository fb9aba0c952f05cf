#pragma once

#include <QString>
#include <QStringList>

// The lines of a multi-line box as the box counts them: a line break at the very end starts
// no further line, and an empty box has none.
QStringList KutuSatirlari(const QString &metin);

// Lines as one comma text, the form the order server reads a mail body in: joined with ",";
// a line holding a blank or control character (codes up to 32), a comma or a double quote is
// enclosed in double quotes with each double quote inside doubled; other lines, empty ones
// too, stay as they are. A single empty line gives two double quotes, so it is not lost.
QString VirgulluMetin(const QStringList &satirlar);
