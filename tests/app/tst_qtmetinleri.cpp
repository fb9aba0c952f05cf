/*
 * Checks that Qt's built-in texts come out in Turkish once ProgramBaslangici::uygula has run on
 * the application. initTestCase applies it once, and each test then builds a stock Qt widget,
 * reads back its visible labels and compares them with a fixed Turkish list.
 */
#include "ProgramBaslangici.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>

// Qt's own texts a dealer meets, once the program block has run: Turkish, as the program is.
class TestQtMetinleri : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The whole case is skipped when Qt's Turkish catalogue is absent, so a machine without it
        // reports a skip rather than a failure caused outside the program.
        if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_tr.qm")))
            QSKIP("Qt's Turkish translation (qt6-translations-l10n) is not installed here");
        ProgramBaslangici::uygula(*qApp);
    }

    // The menu every text field opens on a right click.
    void metinAlaniMenusuTurkce()
    {
        QLineEdit alan(QStringLiteral("FREN BALATASI"));
        std::unique_ptr<QMenu> menu(alan.createStandardContextMenu());
        QStringList metinler;
        for (QAction *eylem : menu->actions()) {
            if (!eylem->isSeparator())
                metinler.append(eylem->text().section(QLatin1Char('\t'), 0, 0));
        }
        QCOMPARE(metinler, (QStringList{QStringLiteral("&Geri al"), QStringLiteral("&Yinele"), QStringLiteral("Ke&s"),
                                         QStringLiteral("&Kopyala"), QStringLiteral("Ya&pıştır"), QStringLiteral("Sil"),
                                         QStringLiteral("Tümünü Seç")}));
    }

    // The file dialog "Excel Kaydet" opens.
    void kayitPenceresiTurkce()
    {
        QFileDialog pencere;
        // Qt's own dialog is forced so the labels read back are Qt's texts, not the platform
        // dialog's.
        pencere.setOption(QFileDialog::DontUseNativeDialog);
        pencere.setAcceptMode(QFileDialog::AcceptSave);
        QStringList etiketler;
        for (const auto ne : {QFileDialog::Accept, QFileDialog::Reject, QFileDialog::FileName, QFileDialog::FileType})
            etiketler.append(pencere.labelText(ne));
        QCOMPARE(etiketler, (QStringList{QStringLiteral("&Kaydet"), QStringLiteral("İptal"), QStringLiteral("Dosya a&dı:"),
                                         QStringLiteral("Dosyaların türü:")}));
    }
};

QTEST_MAIN(TestQtMetinleri)
#include "tst_qtmetinleri.moc"
