#pragma once

#include "platform/HttpTypes.h"

#include "EtkinlesenPencere.h"

#include <memory>

class DSConnection;
class QLabel;
class QProgressBar;

namespace platform {
class Http;
}

// The forced program update: downloads the current installer from the update web server into
// the documents folder, starts it silently and ends the program so the installer can replace it.
// The installer travels over plain HTTP, so it is first checked against the SHA-256 the order
// server gives over the verified connection; one that differs is neither saved nor started.
// A download, a check or an installer start that fails is reported, and the program ends then too.
// There is no way to skip it; the window only gives control back when the installer could not
// be saved (or when a test intercepts the process end).
class Tdosyaindir : public EtkinlesenPencere
{
    Q_OBJECT
public:
    // _y: the program version the server announced; bag: the login window's connection, whose
    // server tells the installer's digest (a copy is asked on a worker).
    static Tdosyaindir *Yeni(QWidget *owner, int _y, const DSConnection &bag);
    ~Tdosyaindir() override;

    bool basladi() const { return m_basladi; }
    QString hedefDosya() const;
    QLabel *sLabel1() const { return m_sLabel1; }
    QLabel *bilgi() const { return m_bilgi; }
    QProgressBar *ProgressBar1() const { return m_ProgressBar1; }

    // The installer's address on the update web server.
    static QUrl kurulumAdresi();

public Q_SLOTS:
    void reject() override;

protected:
    void FormActivate() override;

private:
    Tdosyaindir(QWidget *owner, int y, const DSConnection &bag);

    void Indir();
    // The digest has been asked for (empty: it could not be had); the download follows.
    void ozetGeldi(const QString &ozet);
    void NetHTTPClient1ReceiveData(qint64 AContentLength, qint64 AReadCount);
    void NetHTTPClient1RequestError(const QString &AError);
    void indirmeBitti(const platform::HttpResult &sonuc);
    void KurulumCalistir(const QString &dosya);
    void bitir(int sonuc);

    QLabel *m_sLabel1 = nullptr;
    QLabel *m_bilgi = nullptr;
    QProgressBar *m_ProgressBar1 = nullptr;
    platform::Http *m_http = nullptr;
    platform::HttpRequest m_istek;
    // Shared with the digest request, which may outlive a window closed under it.
    std::shared_ptr<const DSConnection> m_bag;
    QString m_beklenenOzet;
    bool m_basladi = false;
    // While the digest is asked and the download runs the window cannot be closed: the update
    // cannot be skipped.
    bool m_indiriliyor = false;
};
