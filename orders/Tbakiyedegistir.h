#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct BakiyeSatiri;

// "Bakiye Değiştir": a balance line's codes and quantities, and the new open quantity (1 to
// 1000, starting at 1). "Değiştir" or Enter in the quantity accepts; "Vazgeç", Escape or the
// window frame cancel.
class Tbakiyedegistir : public QDialog
{
    Q_OBJECT
public:
    explicit Tbakiyedegistir(QWidget *owner = nullptr);

    // The line's texts and quantities (plain shortest number text); a dealer (user type 0)
    // does not see the stock on hand.
    void doldur(const BakiyeSatiri &satir, int musteriTipi);

    QLineEdit *barkod() const { return m_barkod; }
    QLineEdit *adi() const { return m_adi; }
    QLineEdit *finishkod() const { return m_finishkod; }
    QLineEdit *marka() const { return m_marka; }
    QLineEdit *model() const { return m_model; }
    QLineEdit *alinansiparis() const { return m_alinansiparis; }
    QLineEdit *teslimedilen() const { return m_teslimedilen; }
    QLineEdit *elimizde() const { return m_elimizde; }
    QLabel *sLabel10() const { return m_sLabel10; } // "Elimizde:"
    QLineEdit *eskibakiye() const { return m_eskibakiye; }
    QSpinBox *adet() const { return m_adet; }
    QPushButton *degistirTusu() const { return m_degistir; }
    QPushButton *vazgecTusu() const { return m_vazgec; }

    // A quantity in the shortest plain text of the user's number format: 7, 2,5.
    static QString duzSayi(double deger);

protected:
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    QLineEdit *m_barkod, *m_adi, *m_finishkod, *m_marka, *m_model;
    QLineEdit *m_alinansiparis, *m_teslimedilen, *m_elimizde, *m_eskibakiye;
    QLabel *m_sLabel10;
    QSpinBox *m_adet;
    QPushButton *m_degistir, *m_vazgec;
};
