#include "SessionCheck.h"

#include "DSException.h"
#include "MethodRegistry.h"
#include "SessionStore.h"

#include <QDebug>

void SessionCheck::admit(CallerIdentity &who, const MethodSpec &method)
{
    // Looked up at every call, so an exit notice or an expiry takes effect on open connections too.
    if (const auto session = m_sessions.find(who.secret)) {
        who.userId = session->userId;
        who.workstation = session->workstation;
        return;
    }
    who.userId = 0;
    who.workstation.clear();
    if (method.beforeSignIn)
        return;
    qWarning().noquote() << "Reddedildi:" << method.name << "adres" << who.address
                         << (who.secret.isEmpty() ? "oturum yok" : "oturum geçersiz ya da süresi dolmuş");
    throw DSException(QStringLiteral("Oturumunuz açık değil ya da süresi doldu. Lütfen programı yeniden başlatıp giriş yapınız."),
                      QStringLiteral("EOturumHatasi"));
}
