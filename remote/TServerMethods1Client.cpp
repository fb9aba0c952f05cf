/*
 * Turns each proxy method into a positional call of a prepared server command and converts the
 * reply into the declared C++ result. run() gets the command through command(), encodes each
 * argument with a toValue overload, executes, then copies out-parameters back through readBack at
 * the same positions. returnValue, resultSetOf, stream() or object<R> then take the result off the
 * executed command. Commands are cached per method name, and decoded objects are kept in
 * m_ownedObjects for the proxy's lifetime.
 */
#include "TServerMethods1Client.h"

#include "DSException.h"

namespace {
// Day 0 of the wire's date form, so 1 January 1900 is day 2.
const QDate dayZero(1899, 12, 30);

// The return value must be the command's last parameter, with direction Return; without one the
// call raises instead of reading an unrelated output. With inputs at 0 to 2 and the return at 3,
// output(3) is read.
const Value &returnValue(const ServerMethodCommand &c)
{
    if (c.parameters().isEmpty() || c.parameters().constLast().direction != ParamDirection::Return)
        throw DSException(QStringLiteral("%1 returns no value").arg(c.text()));
    return c.output(int(c.parameters().size()) - 1);
}

// Raises rather than handing a null reader to a caller that expects rows.
ResultSetReader *resultSetOf(const ServerMethodCommand &c)
{
    if (!c.resultSet())
        throw DSException(QStringLiteral("%1 returned no result set").arg(c.text()));
    return c.resultSet();
}
} // namespace

// Whole days only, negative for dates before the epoch.
double toDayCount(const QDate &date)
{
    return double(dayZero.daysTo(date));
}

// The cast truncates toward zero: 2.75 gives 1 January 1900, and -0.5 gives day 0, not day -1.
QDate fromDayCount(double days)
{
    return dayZero.addDays(qint64(days));
}

TServerMethods1Client::TServerMethods1Client(DSConnection &connection) : m_connection(connection)
{
    m_connection.channel(); // raises the framework's error on a closed connection
}

TServerMethods1Client::~TServerMethods1Client() = default;

// The command is built in a local and stored only after prepare() succeeds, so a throwing prepare
// leaves the slot empty and the next call tries again instead of reusing an unprepared command.
ServerMethodCommand &TServerMethods1Client::command(const QString &method)
{
    auto &slot = m_commands[method];
    if (!slot) {
        auto command = std::make_unique<ServerMethodCommand>(m_connection, QStringLiteral("TServerMethods1.") + method);
        command->prepare();
        slot = std::move(command);
    }
    return *slot;
}

Value TServerMethods1Client::toValue(const QDate &v)
{
    return Value::date(toDayCount(v));
}

// A null record goes as a null value rather than raising.
Value TServerMethods1Client::toValue(Bilgi v)
{
    if (!v)
        return {};
    return Value::object(toJsonObjectForm(*v)); // the argument dies here: calls consume it
}

// Argument i goes to parameter i, out-parameters included, which send a null placeholder. The
// comma folds run left to right, so position++ pairs each argument with its own index.
template<class... A>
ServerMethodCommand &TServerMethods1Client::run(const char *method, A &&...args)
{
    ServerMethodCommand &c = command(QLatin1String(method));
    int position = 0;
    (c.setParameter(position++, toValue(std::forward<A>(args))), ...);
    c.execute();
    // The read-back fold revisits the same indices; only Out<qint64>, Out<QString> and Out<int>
    // write, other arguments reach the empty template. In GirisYap, oturum, durum and bekle come
    // from outputs 3, 4 and 5.
    position = 0;
    (readBack(c, position++, args), ...);
    return c;
}

// A null return is decoded from empty JSON; a null record gives nullptr. Each record decoded is
// appended to m_ownedObjects and stays alive until the proxy is destroyed, and the
// shared_ptr<void> still deletes it as an R.
template<class R>
R *TServerMethods1Client::object(ServerMethodCommand &c)
{
    const Value &v = returnValue(c);
    std::shared_ptr<R> record = fromJsonObjectForm<R>(v.isNull() ? QByteArray() : v.json());
    if (!record)
        return nullptr;
    m_ownedObjects.push_back(record);
    return record.get();
}

QString TServerMethods1Client::EchoString(const QString &Value)
{
    return returnValue(run("EchoString", Value)).toText();
}

QString TServerMethods1Client::ReverseString(const QString &Value)
{
    return returnValue(run("ReverseString", Value)).toText();
}

// The out-parameters are written back inside run(), before the record is decoded, so they are
// filled even when the record is null.
TSonucBilgisi *TServerMethods1Client::GirisYap(const QString &idsi, const QString &adi, const QString &sifre,
                                               QString &oturum, int &durum, int &bekle)
{
    return object<TSonucBilgisi>(run("GirisYap", idsi, adi, sifre, out(oturum), out(durum), out(bekle)));
}

TSonucBilgisi *TServerMethods1Client::BuyukGetir(const QString &idsi)
{
    return object<TSonucBilgisi>(run("BuyukGetir", idsi));
}

// Nothing is read back: no return parameter is needed.
void TServerMethods1Client::CikisGonder(Bilgi bilgi)
{
    run("CikisGonder", std::move(bilgi));
}

QString TServerMethods1Client::KurulumOzeti()
{
    return returnValue(run("KurulumOzeti")).toText();
}

TMobilCariBilgisi *TServerMethods1Client::MobilCariBilgisiGetir(int sirano, const QString &_idsi)
{
    return object<TMobilCariBilgisi>(run("MobilCariBilgisiGetir", sirano, _idsi));
}

QString TServerMethods1Client::CariDurumVer(int carino)
{
    return returnValue(run("CariDurumVer", carino)).toText();
}

QString TServerMethods1Client::CariVadeGunGecmismiBul(int carino)
{
    return returnValue(run("CariVadeGunGecmismiBul", carino)).toText();
}

// Result-set methods raise through resultSetOf when the server sent no result set.
ResultSetReader *TServerMethods1Client::CariAra(Bilgi bil, const QString &aranan)
{
    return resultSetOf(run("CariAra", std::move(bil), aranan));
}

ResultSetReader *TServerMethods1Client::StokAraKorven(const QString &kod, Bilgi bilgi)
{
    return resultSetOf(run("StokAraKorven", kod, std::move(bilgi)));
}

ResultSetReader *TServerMethods1Client::YenilerVer(int carino)
{
    return resultSetOf(run("YenilerVer", carino));
}

ResultSetReader *TServerMethods1Client::KampanyaliVer(int cario, int satici)
{
    return resultSetOf(run("KampanyaliVer", cario, satici));
}

// boy is written from output 1 before the stream is taken; the stream pointer is passed on as the
// command gives it.
RemoteStream *TServerMethods1Client::ResimVer5(int stokno, qint64 &boy)
{
    return run("ResimVer5", stokno, out(boy)).stream();
}

ResultSetReader *TServerMethods1Client::SepetVer(int carino)
{
    return resultSetOf(run("SepetVer", carino));
}

// Eleven inputs at positions 0 to 10, the record first; the return parameter follows and is read
// as a 32-bit integer.
int TServerMethods1Client::SepetEkle(Bilgi bilgim, int carino, int stokno, const QString &barkod,
                                     const QString &stokadi, double miktar, double kdv, double fiyat, double indirim,
                                     int verenid, int k)
{
    return returnValue(run("SepetEkle", std::move(bilgim), carino, stokno, barkod, stokadi, miktar, kdv, fiyat, indirim,
                           verenid, k))
        .toInt32();
}

int TServerMethods1Client::SepetGuncelle(Bilgi bilgim, int carino, int stokno, const QString &barkod,
                                         const QString &stokadi, double miktar, double kdv, double fiyat,
                                         double indirim, int verenid, int _sepetsirano)
{
    return returnValue(run("SepetGuncelle", std::move(bilgim), carino, stokno, barkod, stokadi, miktar, kdv, fiyat,
                           indirim, verenid, _sepetsirano))
        .toInt32();
}

int TServerMethods1Client::SepetHepsiniSil(Bilgi bilgi)
{
    return returnValue(run("SepetHepsiniSil", std::move(bilgi))).toInt32();
}

int TServerMethods1Client::SepetSatirSil(Bilgi bilgi, int satirno, const QString &aciklamam)
{
    return returnValue(run("SepetSatirSil", std::move(bilgi), satirno, aciklamam)).toInt32();
}

// No return value is read, so a server method declared without one works here.
void TServerMethods1Client::SepetSecimGuncelle(int sirano, int secim)
{
    run("SepetSecimGuncelle", sirano, secim);
}

int TServerMethods1Client::SepetSayisi(Bilgi bil)
{
    return returnValue(run("SepetSayisi", std::move(bil))).toInt32();
}

ResultSetReader *TServerMethods1Client::CariSepetVer(Bilgi bil, int n)
{
    return resultSetOf(run("CariSepetVer", std::move(bil), n));
}

ResultSetReader *TServerMethods1Client::KodlariEslestir(Bilgi bilgi, int carino, const QString &kodlar)
{
    return resultSetOf(run("KodlariEslestir", std::move(bilgi), carino, kodlar));
}

int TServerMethods1Client::SepeteTopluEkle(Bilgi bilgi, int carino, const QString &satirlar)
{
    return returnValue(run("SepeteTopluEkle", std::move(bilgi), carino, satirlar)).toInt32();
}

ResultSetReader *TServerMethods1Client::SiparisTekrarla(Bilgi bilgi, int idno)
{
    return resultSetOf(run("SiparisTekrarla", std::move(bilgi), idno));
}

bool TServerMethods1Client::SiparisKaydet(Bilgi BB, int _carino, int _teslim, int _kargo, const QString &_aciklama,
                                          int _verenid, int _kargoyeni, const QString &_anahtar)
{
    return returnValue(run("SiparisKaydet", std::move(BB), _carino, _teslim, _kargo, _aciklama, _verenid, _kargoyeni,
                           _anahtar))
        .toBool();
}

ResultSetReader *TServerMethods1Client::TeslimVer()
{
    return resultSetOf(run("TeslimVer"));
}

ResultSetReader *TServerMethods1Client::KargoVer()
{
    return resultSetOf(run("KargoVer"));
}

ResultSetReader *TServerMethods1Client::KargolarVer(int gn)
{
    return resultSetOf(run("KargolarVer", gn));
}

ResultSetReader *TServerMethods1Client::OncekiSiparisler2(int carino)
{
    return resultSetOf(run("OncekiSiparisler2", carino));
}

ResultSetReader *TServerMethods1Client::SiparisAyrintisi(int carino, int idnosu)
{
    return resultSetOf(run("SiparisAyrintisi", carino, idnosu));
}

TSiparisDipAyrinti *TServerMethods1Client::SiparisAytintisiDip(int carino, int siranosu)
{
    return object<TSiparisDipAyrinti>(run("SiparisAytintisiDip", carino, siranosu));
}

ResultSetReader *TServerMethods1Client::TumSiparislerVer(int carino, int stokno)
{
    return resultSetOf(run("TumSiparislerVer", carino, stokno));
}

TTusSonuclari *TServerMethods1Client::TusSonuclariVer(Bilgi bil)
{
    return object<TTusSonuclari>(run("TusSonuclariVer", std::move(bil)));
}

ResultSetReader *TServerMethods1Client::BakiyelerVer(int carino)
{
    return resultSetOf(run("BakiyelerVer", carino));
}

// The three balance methods share their first seven parameters in this order; BakiyeFiyatDegistir
// adds fiyat and ind at positions 7 and 8.
int TServerMethods1Client::BakiyeDuzenle(Bilgi k, int stokno, int sepetsirano, int siparissirano, double Adet,
                                         double Bakiye, const QString &barkod)
{
    return returnValue(run("BakiyeDuzenle", std::move(k), stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod))
        .toInt32();
}

int TServerMethods1Client::BakiyeDegistir(Bilgi k, int stokno, int sepetsirano, int siparissirano, double Adet,
                                          double Bakiye, const QString &barkod)
{
    return returnValue(run("BakiyeDegistir", std::move(k), stokno, sepetsirano, siparissirano, Adet, Bakiye, barkod))
        .toInt32();
}

int TServerMethods1Client::BakiyeFiyatDegistir(Bilgi k, int stokno, int sepetsirano, int siparissirano, double Adet,
                                               double Bakiye, const QString &barkod, double fiyat, double ind)
{
    return returnValue(run("BakiyeFiyatDegistir", std::move(k), stokno, sepetsirano, siparissirano, Adet, Bakiye,
                           barkod, fiyat, ind))
        .toInt32();
}

ResultSetReader *TServerMethods1Client::CariEkstreVer(int carino)
{
    return resultSetOf(run("CariEkstreVer", carino));
}

ResultSetReader *TServerMethods1Client::FaturaGetir(int carino, int idnosu)
{
    return resultSetOf(run("FaturaGetir", carino, idnosu));
}

ResultSetReader *TServerMethods1Client::FaturaAltGetir(int idnosu)
{
    return resultSetOf(run("FaturaAltGetir", idnosu));
}

ResultSetReader *TServerMethods1Client::Tahsilat(int idnosu)
{
    return resultSetOf(run("Tahsilat", idnosu));
}

int TServerMethods1Client::SanalposSiranoVer(int idnosu)
{
    return returnValue(run("SanalposSiranoVer", idnosu)).toInt32();
}

RemoteStream *TServerMethods1Client::SAnalPosPdfVer(int sirano, qint64 &boy)
{
    return run("SAnalPosPdfVer", sirano, out(boy)).stream();
}

ResultSetReader *TServerMethods1Client::DosyaListesi()
{
    return resultSetOf(run("DosyaListesi"));
}

// Out-parameters need not come last: size and adi are outputs 1 and 2, and the record is input 3.
RemoteStream *TServerMethods1Client::BelgeIndir2(int sirano, qint64 &size, QString &adi, Bilgi bilgi)
{
    return run("BelgeIndir2", sirano, out(size), out(adi), std::move(bilgi)).stream();
}

QString TServerMethods1Client::KayanYaziGetir()
{
    return returnValue(run("KayanYaziGetir")).toText();
}

RemoteStream *TServerMethods1Client::BannerResimVer(qint64 &size)
{
    return run("BannerResimVer", out(size)).stream();
}

ResultSetReader *TServerMethods1Client::BalonGetir(Bilgi bil)
{
    return resultSetOf(run("BalonGetir", std::move(bil)));
}

int TServerMethods1Client::AcilisReklamAdet()
{
    return returnValue(run("AcilisReklamAdet")).toInt32();
}

TAcilisEkran *TServerMethods1Client::AcilisREklamVer(int sira)
{
    return object<TAcilisEkran>(run("AcilisREklamVer", sira));
}

TAcilisEkranlariki *TServerMethods1Client::AcilisEkranlarVer2()
{
    return object<TAcilisEkranlariki>(run("AcilisEkranlarVer2"));
}

// The sixteen fields go as positions 0 to 15 in this written order; moving one here shifts every
// later parameter on the server.
int TServerMethods1Client::MailGonserCari(const CariMailAlanlari &a)
{
    return returnValue(run("MailGonserCari", a.idsi, a.baslik, a.firmaadi, a.adres1, a.adres2, a.ilce, a.sehir,
                           a.telefon, a.fax, a.vd, a.vn, a.yetkili, a.kullaniciadi, a.sifre, a.mail, a.kargoambar))
        .toInt32();
}

// The same sixteen fields, with konu at position 16.
int TServerMethods1Client::MailGonserCariNormal(const CariMailAlanlari &a, const QString &konu)
{
    return returnValue(run("MailGonserCariNormal", a.idsi, a.baslik, a.firmaadi, a.adres1, a.adres2, a.ilce, a.sehir,
                           a.telefon, a.fax, a.vd, a.vn, a.yetkili, a.kullaniciadi, a.sifre, a.mail, a.kargoambar,
                           konu))
        .toInt32();
}

// Both dates go as day counts; size is output 7, written back before the stream is taken.
RemoteStream *TServerMethods1Client::RaporGetir(int raporno, int bolum, int idno, int carino,
                                                const QString &saticiadi, const QDate &tarih1, const QDate &tarih2,
                                                qint64 &size)
{
    return run("RaporGetir", raporno, bolum, idno, carino, saticiadi, tarih1, tarih2, out(size)).stream();
}
