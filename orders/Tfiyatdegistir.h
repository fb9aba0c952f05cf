#pragma once

#include <QDialog>

class DegerEtiketi;
class QDoubleSpinBox;
class QPushButton;

// "Fiyat Değiştir": a balance line's unit price and discount rate, with the net and the
// VAT-inclusive price following every key the user releases in either box. Closes with 1
// ("Değiştir") or 2 ("Vazgeç", Escape, the window frame).
class Tfiyatdegistir : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Degistir = 1;
    static constexpr int Vazgec = 2;

    explicit Tfiyatdegistir(QWidget *owner = nullptr);

    void doldur(double fiyat, double oran);
    // The values the change sends.
    double fiyat() const;
    double oran() const;

    // Net := price less rate % of it (no rounding; a rate of 0 or less leaves the price);
    // the VAT-inclusive price is 20 % on top.
    struct NetFiyat
    {
        double net = 0;
        double kdvDahil = 0;
    };
    static NetFiyat netFiyat(double fiyat, double oran);
    // The two labels from what the boxes hold; text that is not a number counts as 0.
    void NetHesapla();

    QDoubleSpinBox *_fiyat() const { return m_fiyat; }
    QDoubleSpinBox *_iskonto() const { return m_iskonto; }
    DegerEtiketi *LBLNET() const { return m_net; }
    DegerEtiketi *LABELKDV() const { return m_kdv; }
    QPushButton *degistirTusu() const { return m_degistir; }
    QPushButton *vazgecTusu() const { return m_vazgec; }

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    double kutuDegeri(const QDoubleSpinBox *kutu) const;

    QDoubleSpinBox *m_fiyat, *m_iskonto;
    DegerEtiketi *m_net, *m_kdv;
    QPushButton *m_degistir, *m_vazgec;
};
