#include "ProgramBaslangici.h"

#include "identity/MesajGoster.h"
#include "platform/ProcessEnd.h"
#include "platform/Task.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

// PARVELA_BASLANGIC_OLC: the first window drawn (the login window) ends the program, after
// printing when that happened on the monotonic clock, so a starter can time the start.
class IlkPencereOlcumu : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *nesne, QEvent *olay) override
    {
        if (olay->type() == QEvent::Paint && nesne->isWidgetType() && static_cast<QWidget *>(nesne)->isWindow()) {
            timespec simdi{};
            clock_gettime(CLOCK_MONOTONIC, &simdi);
            std::printf("PARVELA_BASLANGIC_OLC %lld %s\n", qint64(simdi.tv_sec) * 1000000000 + simdi.tv_nsec,
                        nesne->metaObject()->className());
            std::fflush(stdout);
            platform::endProcess(0);
        }
        return false;
    }
};

} // namespace

namespace ProgramBaslangici {

void uygulamaAdlariniKur()
{
    QFont mesajYazisi = QApplication::font("QMessageBox");
    mesajYazisi.setPointSize(15);
    QApplication::setFont(mesajYazisi, "QMessageBox");
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("Parvela Online Sipariş"));
}

void genelHataRaporunuKur()
{
    platform::Task::setErrorReporter(
        [](const QString &metin) { MesajGoster(metin, mesaj::Hata, mesaj::SetTamam, mesaj::DugmeTamam); });
}

void qtMetinleriniTurkceKur(QApplication &app)
{
    // The program speaks Turkish whatever the desktop's language, Qt's own texts too: the menu
    // of every text field, the file dialogs and their questions.
    const QString ad = QStringLiteral("qtbase_tr");
    if (app.findChild<QTranslator *>(ad, Qt::FindDirectChildrenOnly))
        return;
    auto *ceviri = new QTranslator(&app);
    ceviri->setObjectName(ad);
    if (ceviri->load(ad, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(ceviri);
    else
        delete ceviri; // not installed here: Qt's texts stay in English
}

void uygula(QApplication &app)
{
    uygulamaAdlariniKur();
    qtMetinleriniTurkceKur(app);
    // The one window style of the program; without it the program runs with the platform look.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(style);
    app.setStyleSheet(QStringLiteral(
        "QTabBar::tab { min-height: 50px; min-width: 110px; }"
        "QHeaderView::section { background: #dfe8f6; border: 1px solid #99bbe8; padding: 2px; }"
        "QTableView { alternate-background-color: #f2f6fb; selection-background-color: #c1d8f0;"
        " selection-color: black; }"));
    // Amounts follow the user's locale; a machine left at the C locale gets Turkish separators.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    genelHataRaporunuKur();
    if (qEnvironmentVariableIsSet("PARVELA_BASLANGIC_OLC"))
        app.installEventFilter(new IlkPencereOlcumu(&app));
}

} // namespace ProgramBaslangici
