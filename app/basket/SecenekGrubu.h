#pragma once

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

// A titled radio group whose items carry a text and an integer id (delivery options, cargo
// types). Arrow keys move between the items, as in any radio group; Tab and Shift+Tab enter the
// group at its chosen item, so the focus and the choice a screen reader reads are the same.
class SecenekGrubu : public QGroupBox
{
    Q_OBJECT
public:
    explicit SecenekGrubu(const QString &baslik, QWidget *parent = nullptr);

    void temizle();
    void ekle(const QString &metin, int id);
    int sayi() const { return int(m_dugmeler.size()); }

    // -1 when none is selected.
    int seciliIndeks() const;
    void secIndeks(int indeks);
    int seciliId() const;
    QString seciliMetin() const;
    QRadioButton *dugme(int indeks) const { return m_dugmeler.value(indeks); }

protected:
    bool eventFilter(QObject *nesne, QEvent *olay) override;

Q_SIGNALS:
    // An item became the chosen one, however it was chosen: a click, Space, the arrow keys,
    // the action of assistive technology or code.
    void secildi();

private:
    QVBoxLayout *m_duzen;
    QButtonGroup *m_grup;
    QList<QRadioButton *> m_dugmeler;
    QList<int> m_idler;
};
