/*
 * Checks the login window's settings file: how old, hand-edited and new files read into name,
 * password and remember flag, and how saving rewrites only the kullanici section while keeping
 * other content. Each test works on one file in a temporary directory, removed before every test,
 * and inspects it through raw bytes, permission bits, the static guncelle/coz pair that work on
 * bytes alone, IniMetni, or the system's python configparser as an outside reader.
 */
#include "signin/AyarDosyasi.h"
#include "signin/IniMetni.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The settings file of the login window: what old and new files read as, and how it is written.
class TestAyarDosyasi : public QObject
{
    Q_OBJECT

    QTemporaryDir m_klasor;

    // Every test uses this one path, so init must clear it for tests not to see each other's
    // files.
    QString yol() const { return m_klasor.filePath(QStringLiteral("ayar.ini")); }

    // Truncate makes shorter content fully replace a longer earlier file.
    void yaz(const QByteArray &icerik)
    {
        QFile f(yol());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(icerik);
    }

    // Unix mode bits of the file (owner, group, others).
    int izinler() const
    {
        // Builds an octal mode from the owner, group and other flags only; read and write for the
        // owner alone gives 0600.
        const QFile::Permissions p = QFile::permissions(yol());
        int mod = 0;
        const QPair<QFile::Permission, int> bitler[] = {
            {QFile::ReadOwner, 0400}, {QFile::WriteOwner, 0200}, {QFile::ExeOwner, 0100},
            {QFile::ReadGroup, 040},  {QFile::WriteGroup, 020},  {QFile::ExeGroup, 010},
            {QFile::ReadOther, 04},   {QFile::WriteOther, 02},   {QFile::ExeOther, 01},
        };
        for (const auto &[izin, bit] : bitler)
            mod |= p.testFlag(izin) ? bit : 0;
        return mod;
    }

    QByteArray oku() const
    {
        QFile f(yol());
        // A missing or unreadable file reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    // Runs before each test function, so each starts with no settings file.
    void init() { QFile::remove(yol()); }

    void okuma_data()
    {
        QTest::addColumn<QByteArray>("icerik");
        QTest::addColumn<QString>("isim");
        QTest::addColumn<QString>("sifre");
        QTest::addColumn<bool>("hatirla");

        QTest::newRow("üç anahtar") << QByteArray("[kullanici]\nisim=BAYI1\nsifre=GIZLI\nhatırla=1\n")
                                    << "BAYI1" << "GIZLI" << true;
        QTest::newRow("hatırla 0") << QByteArray("[kullanici]\nisim=BAYI1\nsifre=GIZLI\nhatırla=0\n")
                                   << "BAYI1" << "GIZLI" << false;
        // With no file content, name and password are empty and the remember flag defaults to
        // true.
        QTest::newRow("boş dosya") << QByteArray() << "" << "" << true;
        // A remember value that is not a number falls back to true as well.
        QTest::newRow("sayı olmayan hatırla") << QByteArray("[kullanici]\nhatırla=evet\n") << "" << "" << true;
        // Section and key names match regardless of case, CRLF line ends and blanks around names
        // and values are dropped, semicolon lines are comments, and quotes keep a value's = and ;
        // as text.
        QTest::newRow("Windows satır sonu, boşluk, büyük harf")
            << QByteArray("; eski dosya\r\n[KULLANICI]\r\n ISIM = BAYI2 \r\nSifre=\"A=B;C\"\r\nHatırla=0\r\n")
            << "BAYI2" << "A=B;C" << false;
        // Keys are looked up only inside the kullanici section, so isim under another section is
        // ignored.
        QTest::newRow("başka bölümdeki anahtar sayılmaz")
            << QByteArray("[diger]\nisim=X\n[kullanici]\nsifre=Y\n") << "" << "Y" << true;
    }

    void okuma()
    {
        QFETCH(QByteArray, icerik);
        yaz(icerik);
        const GirisAyarlari a = AyarDosyasi(yol()).oku();
        QTEST(a.isim, "isim");
        QTEST(a.sifre, "sifre");
        QTEST(a.hatirla, "hatirla");
    }

    void eksikDosya()
    {
        const AyarDosyasi dosya(yol());
        QVERIFY(!dosya.varMi());
        const GirisAyarlari a = dosya.oku();
        QVERIFY(a.isim.isEmpty() && a.sifre.isEmpty() && a.hatirla);
    }

    // The password stays in the file (the next start fills it in), so nobody else may read it;
    // a file that was readable by others before is tightened too.
    void yazmaIzinleriVeBaskaIcerik()
    {
        yaz("[pencere]\ngenislik=800\n\n[kullanici]\nisim=ESKI\nnot=kalsin\n");
        // Starting from mode 0644 shows saving also takes away group and other read access.
        QFile::setPermissions(yol(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

        QString hata;
        QVERIFY2(AyarDosyasi(yol()).kaydet({QStringLiteral("BAYI1"), QStringLiteral("GİZLİ"), false}, &hata),
                 qPrintable(hata));

        QCOMPARE(izinler(), 0600);
        // The existing isim line is replaced in place, the unknown not key is kept, missing keys
        // are appended at the section's end, and the other section stays untouched.
        QCOMPARE(oku(), QByteArray("[pencere]\ngenislik=800\n\n[kullanici]\nisim=BAYI1\nnot=kalsin\nsifre=GİZLİ\n"
                                   "hatırla=0\n"));
        // Replaced in one step: no temporary file is left beside it.
        QCOMPARE(QDir(m_klasor.path()).entryList(QDir::Files), QStringList{QStringLiteral("ayar.ini")});
    }

    void yeniDosyaOkunanaEsit()
    {
        const GirisAyarlari yazilan{QStringLiteral("BAYI1"), QStringLiteral("S1"), true};
        QVERIFY(AyarDosyasi(yol()).kaydet(yazilan));
        QCOMPARE(oku(), QByteArray("[kullanici]\nisim=BAYI1\nsifre=S1\nhatırla=1\n"));
        QCOMPARE(izinler(), 0600);
        const GirisAyarlari okunan = AyarDosyasi(yol()).oku();
        QCOMPARE(okunan.isim, yazilan.isim);
        QCOMPARE(okunan.sifre, yazilan.sifre);
        QCOMPARE(okunan.hatirla, yazilan.hatirla);
    }

    // A line break in a value must not turn into a key of its own.
    void satirSonuAnahtarUretmez()
    {
        // The newline is dropped on saving, so the name reads back as one value and the remember
        // flag stays true.
        QVERIFY(AyarDosyasi(yol()).kaydet({QStringLiteral("A\nhatırla=0"), QStringLiteral("S"), true}));
        const GirisAyarlari a = AyarDosyasi(yol()).oku();
        QCOMPARE(a.isim, QStringLiteral("Ahatırla=0"));
        QVERIFY(a.hatirla);
    }

    // Reading drops blanks at the ends and one pair of quotes, so such values are written quoted.
    void okunanYazilanaEsit_data()
    {
        QTest::addColumn<QString>("deger");
        QTest::addColumn<QByteArray>("satir");
        QTest::newRow("sade") << "GIZLI" << QByteArray("sifre=GIZLI\n");
        // Leading or trailing blanks would be trimmed on reading, so the value is quoted.
        QTest::newRow("baştaki ve sondaki boşluk") << " gizli\t" << QByteArray("sifre=\" gizli\t\"\n");
        // A value already in quotes gets one more pair, because reading strips exactly one pair.
        QTest::newRow("tırnak içinde") << "\"gizli\"" << QByteArray("sifre=\"\"gizli\"\"\n");
        // A single quote character is no pair, so it is written bare and read back unchanged.
        QTest::newRow("tek tırnak") << "\"" << QByteArray("sifre=\"\n");
        QTest::newRow("içteki tırnak") << "a\"b" << QByteArray("sifre=a\"b\n");
    }

    // A file that starts with several byte-order marks (one is taken by the UTF-8 decoding) is
    // read as the writer saw it: what is saved into its section is read back.
    void bastakiBirdenCokBom()
    {
        const QByteArray bom("\xEF\xBB\xBF");
        for (int marks = 1; marks <= 4; ++marks) {
            // Each pass prepends one to four marks and saves into the existing section without
            // touching the file on disk.
            const QByteArray dosya = AyarDosyasi::guncelle(bom.repeated(marks) + "[kullanici]\nnot=kalsin\n",
                                                           {QStringLiteral("B"), QStringLiteral("S"), false});
            const GirisAyarlari a = AyarDosyasi::coz(dosya);
            QCOMPARE(a.isim, QStringLiteral("B"));
            QCOMPARE(a.sifre, QStringLiteral("S"));
            QCOMPARE(a.hatirla, false);
            // The kept key is still found by IniMetni after the marks, showing the section header
            // was recognised and not duplicated.
            QCOMPARE(IniMetni(QString::fromUtf8(dosya)).deger(QStringLiteral("kullanici"), QStringLiteral("not")),
                     QStringLiteral("kalsin"));
        }
    }

    void okunanYazilanaEsit()
    {
        QFETCH(QString, deger);
        const QByteArray dosya = AyarDosyasi::guncelle(QByteArray(), {QStringLiteral("B"), deger, true});
        // Saving into empty bytes writes the header, isim and then sifre, so the third line is the
        // password line.
        QTEST(dosya.split('\n').at(2) + '\n', "satir");
        QCOMPARE(AyarDosyasi::coz(dosya).sifre, deger);
    }

    void yazilamayanKlasor()
    {
        QString hata;
        // The parent directory does not exist, so saving must fail and fill the error text.
        QVERIFY(!AyarDosyasi(m_klasor.filePath(QStringLiteral("yok/ayar.ini"))).kaydet({}, &hata));
        QVERIFY(!hata.isEmpty());
    }

    // Any ordinary INI reader finds the section and the three keys.
    void standartOkuyucu()
    {
        // The file is written before the skip check, so the writing is still exercised without
        // python.
        QVERIFY(AyarDosyasi(yol()).kaydet({QStringLiteral("BAYI1"), QStringLiteral("Ş1"), true}));
        if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
            QSKIP("python3 is not installed");
        QProcess p;
        // The script reads the file as UTF-8 from argv[1] and prints the three values joined by a
        // bar, which is compared as one string.
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import configparser,sys\nc=configparser.ConfigParser()\n"
                                "c.read(sys.argv[1],encoding='utf-8')\nk=c['kullanici']\n"
                                "print(k['isim'],k['sifre'],k['hatırla'],sep='|')"),
                 yol()});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("BAYI1|Ş1|1"));
    }

    void iniAnahtarEkleme()
    {
        IniMetni ini(QStringLiteral("[a]\nx=1\n\n[b]\ny=2\n"));
        // A new key goes at the end of its section, before the blank line that separates sections.
        ini.degerYaz(QStringLiteral("a"), QStringLiteral("z"), QStringLiteral("3"));
        // Section and key match regardless of case, and the line is rewritten with the key name as
        // given, so y=2 becomes Y=4.
        ini.degerYaz(QStringLiteral("B"), QStringLiteral("Y"), QStringLiteral("4"));
        // A missing section is appended after a blank line, followed by its key.
        ini.degerYaz(QStringLiteral("c"), QStringLiteral("w"), QStringLiteral("5"));
        QCOMPARE(ini.metin(), QStringLiteral("[a]\nx=1\nz=3\n\n[b]\nY=4\n\n[c]\nw=5\n"));
    }
};

// Runs without a GUI application object, since only files and processes are used.
QTEST_GUILESS_MAIN(TestAyarDosyasi)
#include "tst_ayardosyasi.moc"
