/*
 * A QLineEdit for the stock search that keeps its text upper-case and turns Enter and a plain Down
 * key into signals for the page. keyPressEvent translates single typed characters through
 * araHarfCevir, and the textChanged handler upper-cases whatever else arrives, such as pasted
 * text.
 */
#include "AramaKutusu.h"

#include "StokKurallari.h"

#include <QKeyEvent>

AramaKutusu::AramaKutusu(QWidget *parent) : QLineEdit(parent)
{
    setAccessibleName(QStringLiteral("Arama metni"));
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        // The setText below emits textChanged again, but by then the text is already upper-case,
        // so the handler stops after one round.
        if (upper != text) {
            // setText would move the cursor to the end; restoring the saved position keeps editing
            // in the middle of the text in place.
            const int cursor = cursorPosition();
            setText(upper);
            setCursorPosition(cursor);
        }
    });
}

void AramaKutusu::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT aramaIstendi();
        return;
    }
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
        Q_EMIT sonuclaraGecIstendi();
        return;
    }
    const QString typed = event->text();
    // Only a single printable character typed without Ctrl or Alt is translated, so shortcuts pass
    // through; a character araHarfCevir leaves unchanged falls to the default handling.
    if (typed.size() == 1 && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar taken = araHarfCevir(typed.at(0));
        if (taken != typed.at(0)) {
            insert(QString(taken));
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
