/*
 * Paints the advert picture on white, fitted into the widget and scaled by a zoom percent that is
 * clamped to its range.
 */
#include "downloads/TacilisreklamResmi.h"

#include <QPainter>

#include <algorithm>

TacilisreklamResmi::TacilisreklamResmi(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Reklam resmi"));
}

void TacilisreklamResmi::setResim(const QImage &resim)
{
    m_resim = resim;
    update();
}

void TacilisreklamResmi::setYuzde(int yuzde)
{
    m_yuzde = std::clamp(yuzde, EnAzYuzde, EnCokYuzde);
    update();
}

void TacilisreklamResmi::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_resim.isNull())
        return;
    // A 1200x600 picture in the 600x400 area fits as 600x300. At 200% it becomes 1200x600 and is
    // centred, so its edges fall outside the widget and are cut.
    const QSize sigan = m_resim.size().scaled(size(), Qt::KeepAspectRatio);
    QRect hedef(QPoint(), sigan * (m_yuzde / 100.0));
    hedef.moveCenter(rect().center());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(hedef, m_resim);
}
