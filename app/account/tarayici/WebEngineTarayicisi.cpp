// The embedded-browser plugin: the one place of the client that links the browser engine.

#include "account/GomuluTarayici.h"

#include <QChildEvent>
#include <QObject>
#include <QWebEngineView>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <unistd.h>

namespace {
// Chromium refuses to run as root with its sandbox; the program may well be started as root
// on a kiosk or in a container, so the sandbox is left off there, as the engine asks.
void motoruHazirla()
{
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// The engine draws the page in a widget of its own, made and replaced as it needs one, and that
// widget takes the keyboard focus: it is given the view's name, so a screen reader says what
// the focused page is.
class SayfaAdiVerici : public QObject
{
public:
    explicit SayfaAdiVerici(QWebEngineView *gorunum) : QObject(gorunum), m_gorunum(gorunum)
    {
        gorunum->installEventFilter(this);
    }

    bool eventFilter(QObject *nesne, QEvent *olay) override
    {
        if (nesne == m_gorunum && olay->type() == QEvent::ChildPolished) {
            auto *cocuk = qobject_cast<QWidget *>(static_cast<QChildEvent *>(olay)->child());
            if (cocuk && cocuk->accessibleName().isEmpty())
                cocuk->setAccessibleName(m_gorunum->accessibleName());
        }
        return false;
    }

private:
    QWebEngineView *m_gorunum;
};
} // namespace

class WebEngineTarayicisi : public QObject, public GomuluTarayiciYapici
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID GomuluTarayiciYapici_iid)
    Q_INTERFACES(GomuluTarayiciYapici)

public:
    int motorSurumu() const override { return QByteArray(qWebEngineChromiumVersion()).split('.').value(0).toInt(); }

    QWidget *yap(QWidget *parent, std::function<void()> surecBitti) override
    {
        motoruHazirla();
        auto *gorunum = new QWebEngineView(parent);
        new SayfaAdiVerici(gorunum);
        connect(gorunum, &QWebEngineView::renderProcessTerminated, gorunum,
                [surecBitti = std::move(surecBitti)](QWebEnginePage::RenderProcessTerminationStatus durum, int) {
                    if (durum != QWebEnginePage::NormalTerminationStatus)
                        surecBitti();
                });
        return gorunum;
    }

    void adresAc(QWidget *gorunum, const QUrl &adres) override
    {
        if (auto *view = qobject_cast<QWebEngineView *>(gorunum))
            view->setUrl(adres);
    }
};

#include "WebEngineTarayicisi.moc"
