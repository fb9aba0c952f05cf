#pragma once

#include "signin/GirisIslemi.h"

#include "identity/MesajGoster.h"
#include "platform/Task.h"

#include <QObject>

#include <optional>

class Tgirisform;
struct GirisSonucu;
struct TParvelaDonus;

namespace platform {
class Http;
}

// One sign-in attempt of the login window after its button: the two address look-ups, the
// address file once more, the server's answer, then the update, registration and customer
// windows and the remembered user. Runs on worker tasks and the window's event loop; ends with
// the window accepted, or the window ready for another attempt.
class GirisAkisi : public QObject, public GirisIslemi
{
    Q_OBJECT
public:
    // Gives `pencere` its attempt flow (a child of the window).
    static void bagla(Tgirisform &pencere);
    ~GirisAkisi() override;

    void basla() override;
    void iptal() override;

private:
    explicit GirisAkisi(Tgirisform &pencere);

    void Devamet(const TParvelaDonus &donus);
    void adresDogrulandi(const TParvelaDonus &donus, const QString &ikinciAdres);
    void girisBilgisiniAl();
    // `red`: why the server was refused, when it was (empty otherwise).
    void tamamlamaKontrolleri(const std::optional<GirisSonucu> &sonuc, const QString &red);
    // Says why the attempt failed and readies the window for another, the name selected.
    void yenidenDenensin(const QString &neden, int tur = mesaj::Uyari);
    void AyarKaydet();

    Tgirisform &m_pencere;
    platform::TaskHandle m_gorev;
    platform::Http *m_http = nullptr;
};
