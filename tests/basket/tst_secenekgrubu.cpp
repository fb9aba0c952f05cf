#include "app/basket/SecenekGrubu.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

// Tab and Shift+Tab enter a choice group at its chosen item, as a keyboard or screen-reader user
// expects; with nothing chosen yet, at the item Qt's tab order gives.
class TestSecenekGrubu : public QObject
{
    Q_OBJECT

    QWidget m_pencere;
    QLineEdit *m_once = nullptr;
    SecenekGrubu *m_grup = nullptr;
    QLineEdit *m_sonra = nullptr;

    QWidget *tusla(QWidget *odak, Qt::Key tus, Qt::KeyboardModifiers degistirici = Qt::NoModifier)
    {
        odak->setFocus();
        if (!QTest::qWaitFor([odak] { return odak->hasFocus(); }))
            return nullptr;
        QTest::keyClick(odak, tus, degistirici);
        return QApplication::focusWidget();
    }

private Q_SLOTS:
    void initTestCase()
    {
        auto *duzen = new QVBoxLayout(&m_pencere);
        duzen->addWidget(m_once = new QLineEdit);
        duzen->addWidget(m_grup = new SecenekGrubu(QStringLiteral("Kargo Türü")));
        for (int i = 0; i < 3; ++i)
            m_grup->ekle(QStringLiteral("Seçenek %1").arg(i), 10 + i);
        duzen->addWidget(m_sonra = new QLineEdit);
        m_pencere.show();
        QVERIFY(QTest::qWaitForWindowActive(&m_pencere));
    }

    void sekmeSeciliyeGirer_data()
    {
        QTest::addColumn<int>("secili"); // -1: none chosen
        QTest::addColumn<int>("ileri"); // the item Tab lands on
        QTest::addColumn<int>("geri"); // the item Shift+Tab lands on
        QTest::newRow("none chosen") << -1 << 0 << 0;
        QTest::newRow("the first") << 0 << 0 << 0;
        QTest::newRow("the middle one") << 1 << 1 << 1;
        QTest::newRow("the last") << 2 << 2 << 2;
    }

    void sekmeSeciliyeGirer()
    {
        QFETCH(int, secili);
        QFETCH(int, ileri);
        QFETCH(int, geri);
        if (secili >= 0) {
            m_grup->secIndeks(secili);
        } else {
            for (int i = 0; i < m_grup->sayi(); ++i) { // a button group never unchecks its last choice
                m_grup->dugme(i)->setAutoExclusive(false);
                m_grup->dugme(i)->setChecked(false);
                m_grup->dugme(i)->setAutoExclusive(true);
            }
        }
        QCOMPARE(m_grup->seciliIndeks(), secili);
        QCOMPARE(tusla(m_once, Qt::Key_Tab), m_grup->dugme(ileri));
        QCOMPARE(tusla(m_sonra, Qt::Key_Backtab, Qt::ShiftModifier), m_grup->dugme(geri));
        // The group is one stop: the next Tab leaves it, and the choice is as it was.
        QCOMPARE(tusla(m_grup->dugme(ileri), Qt::Key_Tab), m_sonra);
        QCOMPARE(m_grup->seciliIndeks(), secili);
    }
};

QTEST_MAIN(TestSecenekGrubu)
#include "tst_secenekgrubu.moc"
