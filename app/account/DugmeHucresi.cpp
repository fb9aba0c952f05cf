/*
 * Draws a cell as the normal item background with a push button inset inside it. A left press and
 * release inside that button becomes a tiklandi signal carrying the table row. m_basili remembers
 * the pressed cell between the two mouse events, so paint draws it sunken and the release fires
 * only on the same cell.
 */
#include "DugmeHucresi.h"

#include "widgets/MemTableModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

DugmeHucresi::DugmeHucresi(const QString &yazi, QObject *parent) : GridItemDelegate(parent), m_yazi(yazi)
{
}

QRect DugmeHucresi::dugmeAlani(const QRect &hucre) const
{
    // A 4-pixel inset on each side; a 100×45 cell gets a 92×37 button at offset (4,4).
    return hucre.adjusted(4, 4, -4, -4);
}

void DugmeHucresi::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem arka = option;
    initStyleOption(&arka, index);
    // The item text is cleared so the cell's own text is not drawn under the button.
    arka.text.clear();
    const QWidget *widget = option.widget;
    QStyle *stil = widget ? widget->style() : QApplication::style();
    stil->drawControl(QStyle::CE_ItemViewItem, &arka, painter, widget);

    QStyleOptionButton dugme;
    dugme.rect = dugmeAlani(option.rect);
    dugme.text = m_yazi;
    dugme.state = QStyle::State_Enabled | QStyle::State_Raised;
    if (m_basili == index)
        dugme.state |= QStyle::State_Sunken;
    if (option.state & QStyle::State_HasFocus)
        dugme.state |= QStyle::State_HasFocus;
    stil->drawControl(QStyle::CE_PushButton, &dugme, painter, widget);
}

bool DugmeHucresi::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return GridItemDelegate::editorEvent(event, model, option, index);
    const auto *fare = static_cast<QMouseEvent *>(event);
    const bool ustunde = fare->button() == Qt::LeftButton && dugmeAlani(option.rect).contains(fare->position().toPoint());
    if (event->type() == QEvent::MouseButtonPress) {
        // A press outside the button, or with another mouse button, clears the held cell.
        m_basili = ustunde ? QPersistentModelIndex(index) : QPersistentModelIndex();
        return false; // the row still becomes the focused one
    }
    // Returning true only for a real click lets other releases reach the view. The row comes from
    // SourceRowRole, so it is the table row rather than the view row.
    const bool tik = ustunde && m_basili == index;
    m_basili = QPersistentModelIndex();
    if (tik)
        Q_EMIT tiklandi(index.data(MemTableModel::SourceRowRole).toInt());
    return tik;
}
