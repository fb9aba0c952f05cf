#pragma once

#include <QAbstractButton>
#include <QImage>

// The advert's picture: shown whole inside its area or enlarged around its centre, and pressed
// like a button (a click, or the press action of assistive technology). It takes no keyboard
// focus: the advert viewer reads every key itself.
class TacilisreklamResmi : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int EnAzYuzde = 100;
    static constexpr int EnCokYuzde = 400;

    explicit TacilisreklamResmi(QWidget *parent = nullptr);

    void setResim(const QImage &resim);
    const QImage &resim() const { return m_resim; }
    // The zoom as a percentage of the picture fitted into the area.
    void setYuzde(int yuzde);
    int yuzde() const { return m_yuzde; }

    QSize sizeHint() const override { return {600, 400}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_resim;
    int m_yuzde = EnAzYuzde;
};
