/*
 * Creates the button as a child of `pencere`, which owns it; the caller places it in a layout.
 */
#include "orders/PencereDugmesi.h"

#include <QPushButton>

QPushButton *pencereDugmesi(QWidget *pencere, const QString &metin, const QString &ad)
{
    auto *dugme = new QPushButton(metin, pencere);
    dugme->setObjectName(ad);
    dugme->setAutoDefault(false);
    dugme->setMinimumHeight(36);
    return dugme;
}
