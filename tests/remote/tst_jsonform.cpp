/*
 * Checks the JSON object form that toJsonObjectForm writes and fromJsonObjectForm reads, plus
 * JsonObjectForm::appendNumber and HexCoz. Each object is written as type, id and fields, with
 * member names prefixed by F. Ids count from 1 in write order, and an object met again is written
 * as type and ref naming its earlier id. Reading rebuilds one shared object from such refs, gives
 * an empty result for null or empty input, and raises a DSException with a fixed message prefix
 * for any malformed form. Data-driven slots take their rows from the matching _data slot through
 * QFETCH.
 */
#include "TransferRecords.h"
#include "identity/TSonucBilgisi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <limits>

class TestJsonForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultLoginRecordHasAllTwentyMembersInOrder()
    {
        // A default-constructed record is compared byte for byte, so the writer's member order
        // (not alphabetical), its spacing and the defaults (empty strings, zeros, false,
        // FMusteriTipi and FVersion at 1) are all fixed by this text.
        const QByteArray json = toJsonObjectForm(TSonucBilgisi());
        QCOMPARE(json,
                 QByteArray(R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FBILGISAYARID":"","FSaticiMail":"",)"
                            R"("FSirano":0,"FCariAdi":"","FSIFRE":"","FSaticiNo":0,"FCARINO":0,"FAKTIF":0,)"
                            R"("FKullanicimail":"","FADI":"","FSaticiTelefon":"","Fcarikod":"","FVarmi":false,)"
                            R"("FSaticiAdi":"","FBilgiSayarAdi":"","FDisip":"","FIcip":"","FBilgisayarKullanici":"",)"
                            R"("FMusteriTipi":1,"FVersion":1}})"));
    }

    void loginRecordRoundTrips()
    {
        TSonucBilgisi r;
        // Non-ASCII letters, a double quote and a newline must be escaped on write and unescaped
        // on read for the round trip to compare equal.
        r.ADI = QStringLiteral("ŞAHİN \"OTO\"\n");
        r.Varmi = true;
        r.Version = 27;
        r.CARINO = -5;
        r.Sirano = std::numeric_limits<int>::max(); // the ends of the 32-bit range travel intact
        // The minimum is checked alongside the maximum because a negative extreme has one more
        // digit and a sign to parse back.
        r.SaticiNo = std::numeric_limits<int>::min();
        // The read result converts to bool and is dereferenced, and QCOMPARE then relies on the
        // record's equality operator to compare every member at once.
        const auto back = fromJsonObjectForm<TSonucBilgisi>(toJsonObjectForm(r));
        QVERIFY(back);
        QCOMPARE(*back, r);
    }

    void holderOfThreeScreensNumbersObjectsInWriteOrder()
    {
        TAcilisEkranlariki holder;
        for (int i = 0; i < 3; ++i)
            holder.Ekranlar.append(std::make_shared<TAcilisEkran>());
        // The holder is written first, so it takes id 1 and its screens follow in append order.
        const QJsonObject doc = QJsonDocument::fromJson(toJsonObjectForm(holder)).object();
        QCOMPARE(doc.value("id").toInt(), 1);
        const QJsonArray screens = doc.value("fields").toObject().value("FEkranlar").toArray();
        QCOMPARE(screens.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Screen i carries id i + 2: the third screen (i = 2) is object 4, after the holder
            // and the two earlier screens.
            QCOMPARE(screens.at(i).toObject().value("id").toInt(), i + 2);
            QCOMPARE(screens.at(i).toObject().value("type").toString(), QStringLiteral("mobilstokunit.TAcilisEkran"));
        }
    }

    void repeatedObjectIsWrittenAsRefAndReadBackShared()
    {
        TAcilisEkranlariki holder;
        auto screen = std::make_shared<TAcilisEkran>();
        screen->Baslik = QStringLiteral("Kampanya");
        // The same shared pointer appears twice, so its first occurrence is written in full as
        // object 2 and the second only as a ref to 2.
        holder.Ekranlar = {screen, screen};
        const QByteArray json = toJsonObjectForm(holder);
        // Matching the exact substring shows that a ref form carries only type and ref, with no id
        // and no fields.
        QVERIFY(json.contains(R"({"type":"mobilstokunit.TAcilisEkran","ref":2})"));
        const auto back = fromJsonObjectForm<TAcilisEkranlariki>(json);
        QCOMPARE(back->Ekranlar.size(), 2);
        // This compares pointers, so reading gives one shared object in both slots rather than two
        // equal copies.
        QCOMPARE(back->Ekranlar.at(0), back->Ekranlar.at(1));
        QCOMPARE(back->Ekranlar.at(1)->Baslik, QStringLiteral("Kampanya"));
    }

    void numberForms_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("whole") << 20.0 << QByteArray("20");
        QTest::newRow("fraction") << 100.125 << QByteArray("100.125");
        QTest::newRow("tenth") << 0.1 << QByteArray("0.1");
        // One third stops at fifteen significant digits, not the seventeen that would round-trip
        // the double exactly.
        QTest::newRow("fifteen digits") << 1.0 / 3.0 << QByteArray("0.333333333333333");
        QTest::newRow("negative") << -2.5 << QByteArray("-2.5");
        // Fifteen digits would round past the largest double, which no reader takes.
        QTest::newRow("largest") << std::numeric_limits<double>::max() << QByteArray("1.7976931348623157e+308");
        // The negative end takes the same seventeen-digit exponent form, with the sign kept.
        QTest::newRow("most negative") << -std::numeric_limits<double>::max() << QByteArray("-1.7976931348623157e+308");
    }
    void numberForms()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        QByteArray out;
        JsonObjectForm::appendNumber(out, value);
        QCOMPARE(out, text);
        QJsonParseError error{};
        // The number is parsed inside an array, so QJsonDocument checks the written text as a
        // standard JSON value.
        QJsonDocument::fromJson("[" + out + "]", &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }

    void nullAndMissingMembers()
    {
        // A literal null and empty bytes both read as an empty result, not as an exception like
        // the malformed forms below.
        QVERIFY(!fromJsonObjectForm<TSiparisDipAyrinti>("null"));
        QVERIFY(!fromJsonObjectForm<TSiparisDipAyrinti>(QByteArray()));
        const auto partial = fromJsonObjectForm<TTusSonuclari>(
            R"({"type":"baglantiu.TTusSonuclari","id":1,"fields":{"FGoruldu":4}})");
        QCOMPARE(partial->Goruldu, 4);
        // A member missing from fields keeps its default value instead of failing the read.
        QCOMPARE(partial->Alindi, 0);
    }

    void malformedFormsRaise_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("asHolder"); // read as an opening-screen holder, else as a login record
        // %1 is swapped per row by QByteArray::replace, so each row gives FCARINO a different bad
        // value.
        const QByteArray login = R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FCARINO":%1}})";
        const auto holder = [](const char *screens) {
            return QByteArray(R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":[)") + screens
                + "]}}";
        };
        QTest::newRow("not json") << QByteArray("{\"type\":") << false;
        QTest::newRow("array") << QByteArray("[1,2]") << false;
        QTest::newRow("wrong class") << QByteArray(R"({"type":"baglantiu.TTusSonuclari","id":1,"fields":{}})") << false;
        QTest::newRow("no fields") << QByteArray(R"({"type":"baglantiu.TSonucBilgisi","id":1})") << false;
        QTest::newRow("text as number") << QByteArray(login).replace("%1", "\"7\"") << false;
        // 2147483648 is one past the 32-bit maximum, and the next row is one below the minimum, so
        // integers must fit in 32 bits exactly.
        QTest::newRow("integer over 32 bits") << QByteArray(login).replace("%1", "2147483648") << false;
        QTest::newRow("integer under 32 bits") << QByteArray(login).replace("%1", "-2147483649") << false;
        QTest::newRow("fraction as integer") << QByteArray(login).replace("%1", "1.5") << false;
        // Ids are range-checked as well: 4294967297 is 2^32 + 1, which truncated to 32 bits would
        // read as id 1.
        QTest::newRow("id over 32 bits")
            << QByteArray(R"({"type":"baglantiu.TSonucBilgisi","id":4294967297,"fields":{}})") << false;
        // A ref to an id never written has no object to resolve to.
        QTest::newRow("dangling ref") << QByteArray(R"({"type":"baglantiu.TSonucBilgisi","ref":9})") << false;
        // The holder is object 1: a screen that refers to it would be the holder read as a screen.
        QTest::newRow("ref to an object of another class")
            << holder(R"({"type":"mobilstokunit.TAcilisEkran","ref":1})") << true;
        // Two objects claiming id 2 are rejected, rather than the later one replacing the earlier.
        QTest::newRow("repeated id")
            << holder(R"({"type":"mobilstokunit.TAcilisEkran","id":2,"fields":{"FBaslik":"A"}},)"
                      R"({"type":"mobilstokunit.TAcilisEkran","id":2,"fields":{"FBaslik":"B"}})")
            << true;
        // Id 1 is already taken by the holder, so a screen reusing it counts as a repeated id.
        QTest::newRow("screen repeating the holder's id")
            << holder(R"({"type":"mobilstokunit.TAcilisEkran","id":1,"fields":{}})") << true;
    }
    void malformedFormsRaise()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, asHolder);
        try {
            if (asHolder)
                fromJsonObjectForm<TAcilisEkranlariki>(json);
            else
                fromJsonObjectForm<TSonucBilgisi>(json);
            // Reached only when reading returned normally; an exception of another type escapes
            // the slot and fails it there.
            QFAIL("malformed form accepted");
        } catch (const DSException &e) {
            // Only the prefix is fixed, so the detail after it may differ per case; the full
            // message is printed if the check fails.
            QVERIFY2(e.message().startsWith(QStringLiteral("Malformed JSON object form: ")), qPrintable(e.message()));
        }
    }

    void hexDecoding_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("jpeg marker") << "FFD8FF" << QByteArray("\xFF\xD8\xFF", 3);
        QTest::newRow("lower case") << "0a1b" << QByteArray("\x0A\x1B", 2);
        // With an odd count of digits, the trailing lone digit becomes a byte of its own: "FFD"
        // gives FF then 0D.
        QTest::newRow("odd length") << "FFD" << QByteArray("\xFF\x0D", 2);
        QTest::newRow("empty") << "" << QByteArray();
    }
    void hexDecoding()
    {
        QFETCH(QString, hex);
        QFETCH(QByteArray, bytes);
        QCOMPARE(HexCoz(hex), bytes);
    }

    void invalidHexRaises()
    {
        // A character outside the hex digits raises instead of being skipped or read as zero.
        QVERIFY_THROWS_EXCEPTION(DSException, HexCoz(QStringLiteral("FG")));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestJsonForm)
#include "tst_jsonform.moc"
