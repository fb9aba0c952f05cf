#pragma once

#include "widgets/GridItemDelegate.h"

// A grid cell drawn as a push button; a click on it reports the table row of the cell.
class DugmeHucresi : public GridItemDelegate
{
    Q_OBJECT
public:
    explicit DugmeHucresi(const QString &yazi, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

Q_SIGNALS:
    void tiklandi(int kaynakSatir);

private:
    QRect dugmeAlani(const QRect &hucre) const;

    QString m_yazi;
    QPersistentModelIndex m_basili; // the cell whose button is held down
};
