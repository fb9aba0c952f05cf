#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// What one order submission sends: the choices, the note and the ticked lines with their
// quantities. The lines themselves do not travel (the server orders the ticked lines of its own
// basket), but they are what the user confirmed, so a change of them is another submission.
struct SiparisIcerigi
{
    int teslim = 0;
    int kargo = 0;
    int kargoFirmasi = 0;
    QString aciklama;
    QList<std::pair<int, double>> satirlar; // SIRANO and MIKTAR of every ticked line, in basket order

    bool operator==(const SiparisIcerigi &) const = default;
};

// The key of "this submission of this basket". The same content for the same customer keeps its
// key until it has been sent successfully, so pressing "Gönder" again after a failure repeats the
// submission and the server answers with the first result; other content, another customer or a
// success starts a new key.
class GonderimAnahtari
{
public:
    const QString &anahtar(int carino, const SiparisIcerigi &icerik);
    void gonderildi();
    // Whether a submission for this customer is still open: its answer was lost or it failed,
    // and "Gönder" would repeat it.
    bool acik(int carino) const { return m_gonderim && m_gonderim->first == carino; }

private:
    std::optional<std::pair<int, SiparisIcerigi>> m_gonderim;
    QString m_anahtar;
};
