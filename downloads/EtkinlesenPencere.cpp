/*
 * Runs FormActivate on every show and every gained activation, so an unfocused window still starts
 * its work.
 */
#include "EtkinlesenPencere.h"

#include <QEvent>

void EtkinlesenPencere::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void EtkinlesenPencere::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}
