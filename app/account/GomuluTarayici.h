#pragma once

#include <QtPlugin>

#include <functional>

class QUrl;
class QWidget;

// The payment page's embedded browser as the page sees it. The engine behind it is by far the
// largest library the program could load, and only the payment tab needs it, so it lives in a
// plugin loaded on the first payment (GomuluTarayiciYukleyici) and the program starts without
// it. Plain virtual functions only: the plugin needs nothing of the program's own code.
class GomuluTarayiciYapici
{
public:
    virtual ~GomuluTarayiciYapici() = default;
    // The engine's major version, as the page weighs it against the browser it would hand to.
    virtual int motorSurumu() const = 0;
    // A new browser view in `parent`; `surecBitti` runs when its page process ends abnormally.
    virtual QWidget *yap(QWidget *parent, std::function<void()> surecBitti) = 0;
    // Opens `adres` in a view made by yap().
    virtual void adresAc(QWidget *gorunum, const QUrl &adres) = 0;
};

#define GomuluTarayiciYapici_iid "tr.com.parvela.siparis.GomuluTarayiciYapici/1"
Q_DECLARE_INTERFACE(GomuluTarayiciYapici, GomuluTarayiciYapici_iid)
