/*
 * Paints the cell's item background without its text or icon, then draws a tick box or a picture
 * chosen from the raw SortRole value. Every cell gets the same fixed size hint.
 */
#include "widgets/PictureCellDelegate.h"

#include "widgets/FlagPictures.h"
#include "widgets/MemTableModel.h"
#include "widgets/StatusPictures.h"

#include <QApplication>
#include <QPainter>

namespace {
constexpr int pictureSize = 20;
constexpr int margin = 4;
} // namespace

// The flag picture is built once per delegate: a tick for Mark columns and the photo symbol for
// every other kind.
PictureCellDelegate::PictureCellDelegate(ColumnKind kind, QObject *parent)
    : GridItemDelegate(parent)
    , m_kind(kind)
    , m_flag(kind == ColumnKind::Mark ? FlagPictures::tick(pictureSize) : FlagPictures::photo(pictureSize))
{
}

void PictureCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Text and icon are cleared so the style draws only the background, selection and focus.
    opt.text.clear();
    opt.icon = QIcon();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QVariant raw = index.data(MemTableModel::SortRole);
    // Null values leave the cell blank.
    if (!raw.isValid())
        return;
    const qint64 value = raw.toLongLong();
    if (m_kind == ColumnKind::Tick) {
        QStyleOptionViewItem check = opt;
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, opt.widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, opt.widget);
        check.rect = QStyle::alignedRect(opt.direction, Qt::AlignCenter, QSize(w, h), opt.rect);
        // Only the value 1 ticks the box, and the focus flag is removed so the check box draws no
        // focus frame of its own.
        check.state = (check.state & ~QStyle::State_HasFocus) | (value == 1 ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, opt.widget);
        return;
    }
    QPixmap picture;
    // Status values pick their own picture; the other kinds show the flag for any positive value
    // and nothing otherwise.
    if (m_kind == ColumnKind::Status)
        picture = StatusPictures::pixmap(int(value), pictureSize);
    else if (value > 0)
        picture = m_flag;
    if (picture.isNull())
        return;
    // Centring at the device-independent size keeps high-DPI pictures at their logical size.
    const QSize size = picture.deviceIndependentSize().toSize();
    const QRect target = QStyle::alignedRect(opt.direction, Qt::AlignCenter, size, opt.rect);
    painter->drawPixmap(target, picture);
}

QSize PictureCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option);
    Q_UNUSED(index);
    // 20 px plus two 4 px margins gives 28 by 28 for every cell.
    return {pictureSize + 2 * margin, pictureSize + 2 * margin};
}
