// Writes the seed corpora of the fuzz targets (corpus/<target>/) and the dictionary of the JSON
// object form (dict/jsonform.dict) into the fuzz folder given as the only argument. The wire
// seeds come from the real encoders, so they follow the formats as the code writes them.
#include "identity/TSonucBilgisi.h"
#include "remote/TransferRecords.h"
#include "remote/WireCodec.h"
#include "signin/AyarDosyasi.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdio>
#include <zlib.h>

namespace {

// Set once by main from its only argument before any seed is written; every seed path and the
// dictionary path are built under it.
QString g_root;

// Creates corpus/<target> with any missing parents and overwrites a seed of the same name. A
// failed open or a short write ends the program with status 1; seeds already written stay on disk.
void save(const QString &target, const QString &name, const QByteArray &bytes)
{
    const QString folder = g_root + QStringLiteral("/corpus/") + target;
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// The first byte of an input that picks a mode of its target.
QByteArray lead(int mode)
{
    // Only the low eight bits of `mode` survive. Each target reduces the byte modulo its own count
    // of modes, so lead(3) picks the error branch of the value target (data[0] % 4 == 3) and
    // lead(6) picks Call::StreamTwice in the reply target.
    return QByteArray(1, char(mode));
}

// The length in the header is taken from the payload itself, so header and payload always agree.
// `flags` stays 0 except for the continued-reply seed.
QByteArray frame(FrameType type, const QByteArray &payload, quint8 flags = 0)
{
    return encodeFrameHeader(type, quint32(payload.size()), flags) + payload;
}

// A function-local static, built on first use and returned by reference. The column writer, the
// row writer and the result-set values all share it, so a seed's column list always matches its
// rows. Each row writer must add values in exactly this column order.
const QList<ColumnDesc> &sampleColumns()
{
    static const QList<ColumnDesc> columns = {
        {QStringLiteral("STOKNO"), ValueType::Int32, 0},   {QStringLiteral("ADI"), ValueType::Text, 60},
        {QStringLiteral("FIYAT"), ValueType::Double, 0},   {QStringLiteral("TARIH"), ValueType::Date, 0},
        {QStringLiteral("KALAN"), ValueType::Int64, 0},    {QStringLiteral("YENI"), ValueType::Bool, 0},
    };
    return columns;
}

// Row i gets one value per sample column, in column order. The text is null when i % 3 == 2, so
// three rows give two texts and one null. The Int64 is 1 << (32 + i % 8), from 2^32 at i = 0 to
// 2^39 at i = 7, so it never fits 32 bits. The Bool alternates with i.
QList<QByteArray> sampleRows(int count)
{
    RowBatchWriter writer(sampleColumns());
    for (int i = 0; i < count; ++i) {
        writer.beginRow();
        writer.addInt32(1000 + i);
        if (i % 3 == 2)
            writer.addNull();
        else
            writer.addText(QStringLiteral("ÖN FREN BALATASI %1").arg(i));
        writer.addDouble(12.5 * i);
        writer.addDate(45000.5 + i);
        writer.addInt64(qint64(1) << (32 + i % 8));
        writer.addBool(i % 2);
        writer.endRow();
    }
    return writer.takeBatches();
}

// Writes one value of every kind back to back with no count in front. The value target reads such
// values in a loop until its input ends.
QByteArray sampleValues()
{
    QByteArray out;
    ByteWriter w(out);
    const Value values[] = {
        Value(), Value::text(QStringLiteral("Şanlıurfa ığüşöç")), Value::int32(-7), Value::int64(qint64(1) << 40),
        Value::real(1234.56), Value::date(45292.75), Value::boolean(true),
        Value::object(R"({"type":"baglantiu.TTusSonuclari","id":1,"fields":{"FAlindi":3}})"),
        Value::resultSet(sampleColumns()), Value::stream(70000),
    };
    for (const Value &v : values)
        WireCodec::writeValue(w, v);
    return out;
}

// Seeds of the frame target. Those named for the server side lead with mode byte 1 and those for
// the client with 0.
void frames()
{
    QByteArray hello;
    ByteWriter h(hello);
    h.u32(protocolVersion);
    h.text(QStringLiteral("PARVELA-ISTEMCI"));
    h.text(QStringLiteral("0123456789abcdef0123456789abcdef"));
    save("frame", "hello-to-server", lead(1) + frame(FrameType::Hello, hello));

    QByteArray execute;
    ByteWriter e(execute);
    // The u16 count of 2 matches the two values written after it.
    e.u32(1);
    e.u16(2);
    WireCodec::writeValue(e, Value::text(QStringLiteral("BAYI1")));
    WireCodec::writeValue(e, Value::int32(42));
    save("frame", "prepare-execute-to-server",
         lead(1) + frame(FrameType::Prepare, [] {
             QByteArray p;
             ByteWriter(p).text(QStringLiteral("TServerMethods1.StokListesi"));
             return p;
         }()) + frame(FrameType::Execute, execute));

    QByteArray reply;
    ByteWriter r(reply);
    // Two values follow; the integer 3 matches the three sample rows and the RowsEnd total of 3
    // below.
    r.u16(2);
    WireCodec::writeValue(r, Value::int32(3));
    WireCodec::writeValue(r, Value::resultSet(sampleColumns()));
    QByteArray rows = frame(FrameType::Reply, reply);
    for (const QByteArray &batch : sampleRows(3))
        rows += frame(FrameType::Rows, batch);
    QByteArray end;
    ByteWriter(end).i64(3);
    save("frame", "reply-rows-to-client", lead(0) + rows + frame(FrameType::RowsEnd, end));

    QByteArray streamReply;
    ByteWriter s(streamReply);
    s.u16(1);
    // Announces five stream bytes, exactly the length of the single chunk that follows; the
    // StreamEnd frame is empty.
    WireCodec::writeValue(s, Value::stream(5));
    save("frame", "stream-to-client",
         lead(0) + frame(FrameType::Reply, streamReply) + frame(FrameType::Chunk, "%PDF-") + frame(FrameType::StreamEnd, {}));

    save("frame", "error-to-client",
         lead(0) + frame(FrameType::Error, WireCodec::errorPayload(QStringLiteral("EServerMethodError"),
                                                                  QStringLiteral("Sipariş bulunamadı"))));

    // A message in three continued frames, as a large answer travels, cut small here.
    const QByteArray whole = sampleValues();
    // Integer division can leave a remainder, so the last part takes everything from 2 * third on
    // and no byte is lost. For 301 bytes the parts are 100, 100 and 101. The first part also
    // starts with the u32 size of the whole message.
    const qsizetype third = whole.size() / 3;
    QByteArray first;
    ByteWriter(first).u32(quint32(whole.size()));
    first += whole.left(third);
    save("frame", "continued-reply",
         lead(0) + frame(FrameType::Reply, first, frameContinues)
             + frame(FrameType::Reply, whole.mid(third, third), frameContinues)
             + frame(FrameType::Reply, whole.mid(2 * third)));
}

// Mode bytes 0 to 3 match the value target's switch: values, parameter list, columns, error
// payload.
void values()
{
    save("value", "values", lead(0) + sampleValues());
    // One parameter of each direction, In, Out and Return, so each direction value is written at
    // least once.
    const QList<ParamSpec> params = {
        {QStringLiteral("CariNo"), ValueType::Int32, ParamDirection::In},
        {QStringLiteral("Mesaj"), ValueType::Text, ParamDirection::Out},
        {QStringLiteral("Liste"), ValueType::ResultSet, ParamDirection::Return},
    };
    QByteArray p;
    ByteWriter pw(p);
    WireCodec::writeParams(pw, params);
    save("value", "params", lead(1) + p);
    QByteArray c;
    ByteWriter cw(c);
    WireCodec::writeColumns(cw, sampleColumns());
    save("value", "columns", lead(2) + c);
    save("value", "error", lead(3) + WireCodec::errorPayload(QStringLiteral("EDSException"), QStringLiteral("Hata ığüşöç")));
}

// Each seed follows the row-batch target's layout: the column list, one byte that target reduces
// modulo 4 to a count of extra table columns, then one Rows payload. Here the byte is 0 for none
// and 2 for two.
void rowBatches()
{
    QByteArray columns;
    ByteWriter w(columns);
    WireCodec::writeColumns(w, sampleColumns());
    save("rowbatch", "six-columns-four-rows", columns + '\x00' + sampleRows(4).first());
    save("rowbatch", "table-with-extra-columns", columns + '\x02' + sampleRows(1).first());

    const QList<ColumnDesc> one = {{QStringLiteral("KOD"), ValueType::Text, 20}};
    RowBatchWriter texts(one);
    // An empty text and a null row are both present, so the seed holds a zero-length value and a
    // null cell.
    for (const char *kod : {"A-1", "", "B-22"}) {
        texts.beginRow();
        texts.addText(QString::fromUtf8(kod));
        texts.endRow();
    }
    texts.beginRow();
    texts.addNull();
    texts.endRow();
    QByteArray oneColumn;
    ByteWriter ow(oneColumn);
    WireCodec::writeColumns(ow, one);
    save("rowbatch", "text-column", oneColumn + '\x00' + texts.takeBatches().first());

    // Reals a server may send that lie beyond the 64-bit range, read back as integers.
    const QList<ColumnDesc> real = {{QStringLiteral("IDNO"), ValueType::Double, 0}};
    RowBatchWriter reals(real);
    // 0x1p63 is 2^63, one past the largest qint64. The NaN and the huge magnitudes also lie
    // outside the integer range. This seed's extra byte is 1, so the table gets one extra column.
    for (double v : {7.4e97, -1e300, std::nan(""), 0x1p63}) {
        reals.beginRow();
        reals.addDouble(v);
        reals.endRow();
    }
    QByteArray realColumn;
    ByteWriter rw(realColumn);
    WireCodec::writeColumns(rw, real);
    save("rowbatch", "reals-beyond-int64", realColumn + '\x01' + reals.takeBatches().first());
}

// What a server sends on one connection for each call of the reply target (its first byte picks
// the call): the welcome, the prepared command's parameters, the reply and what follows it.
QByteArray welcome()
{
    // The Welcome payload is only the protocol version.
    QByteArray w;
    ByteWriter(w).u32(protocolVersion);
    return frame(FrameType::Welcome, w);
}

// Parameters are In unless a direction is given.
ParamSpec param(const char *name, ValueType type, ParamDirection direction = ParamDirection::In)
{
    return {QString::fromLatin1(name), type, direction};
}

// `params` is taken by value, so appending the ReturnParameter entry, which is always last, leaves
// the caller's list alone.
QByteArray prepared(QList<ParamSpec> params, ValueType result)
{
    params.append({QStringLiteral("ReturnParameter"), result, ParamDirection::Return});
    QByteArray p;
    ByteWriter w(p);
    w.u32(1);
    WireCodec::writeParams(w, params);
    return frame(FrameType::Prepared, p);
}

// A u16 count, then each value in order; callers give one value per parameter, in parameter order,
// with the result last.
QByteArray reply(const QList<Value> &values)
{
    QByteArray p;
    ByteWriter w(p);
    w.u16(quint16(values.size()));
    for (const Value &v : values)
        WireCodec::writeValue(w, v);
    return frame(FrameType::Reply, p);
}

// The payload is a single i64 total, eight bytes in all; replies() relies on that size when it
// cuts this frame off.
QByteArray rowsEnd(qint64 total)
{
    QByteArray p;
    ByteWriter(p).i64(total);
    return frame(FrameType::RowsEnd, p);
}

QByteArray sepetVerPrepared()
{
    return prepared({param("carino", ValueType::Int32)}, ValueType::ResultSet);
}

// The reply to SepetVer and its rows, `batches` batches of three.
QByteArray sepetVerRows(qint64 announced, int batches)
{
    // Value() fills the In parameter carino. The result set carries `announced`, and a negative
    // count means no announcement, which readResultSet accepts.
    QByteArray out = reply({Value(), Value::resultSet(sampleColumns(), announced)});
    for (int i = 0; i < batches; ++i)
        out += frame(FrameType::Rows, sampleRows(3).first());
    // Each batch holds three rows, so the total is 3 * batches. sepetVerAnswer(6, 2) announces 6,
    // sends two batches and ends with 6; (-1, 3) announces nothing and ends with 9.
    return out + rowsEnd(3 * batches);
}

QByteArray sepetVerAnswer(qint64 announced, int batches)
{
    // The calls that run twice in one seed use one Prepared frame followed by two row answers,
    // instead of this whole answer twice.
    return sepetVerPrepared() + sepetVerRows(announced, batches);
}

QByteArray belgeIndir2Prepared()
{
    // Two In parameters and two Out parameters, size and name, with a stream as the result.
    return prepared({param("sirano", ValueType::Int32), param("size", ValueType::Int64, ParamDirection::Out),
                     param("adi", ValueType::Text, ParamDirection::Out), param("bilgi", ValueType::Object)},
                    ValueType::Stream);
}

// The reply to BelgeIndir2 and the document in chunks.
QByteArray belgeIndir2Bytes(const QByteArray &document)
{
    // One value per parameter: empty for the two inputs, the document size and file name as
    // outputs, then the stream announced at the same size.
    QByteArray out = reply({Value(), Value::int64(document.size()), Value::text(QStringLiteral("fiyat listesi.pdf")),
                            Value(), Value::stream(document.size())});
    // Chunks of 700 bytes. The 2009-byte document below goes as 700, 700 and 609, and the 9-byte
    // one as a single chunk.
    for (qsizetype at = 0; at < document.size(); at += 700)
        out += frame(FrameType::Chunk, document.mid(at, 700));
    return out + frame(FrameType::StreamEnd, {});
}

void replies()
{
    const QByteArray error = frame(FrameType::Error, WireCodec::errorPayload(QStringLiteral("EServerMethodError"),
                                                                             QStringLiteral("Oturum süresi doldu")));
    TSonucBilgisi kullanici;
    kullanici.Varmi = true;
    kullanici.ADI = QStringLiteral("BAYİ1");
    kullanici.CARINO = 1001;
    // The mode bytes 0 to 6 of these seeds follow the order of the reply target's Call values.
    // Each answer starts with the welcome except greeting-refused.
    save("reply", "girisyap-object-and-outs",
         lead(0) + welcome()
             + prepared({param("idsi", ValueType::Text), param("adi", ValueType::Text), param("sifre", ValueType::Text),
                         param("oturum", ValueType::Text, ParamDirection::Out),
                         param("durum", ValueType::Int32, ParamDirection::Out),
                         param("bekle", ValueType::Int32, ParamDirection::Out)},
                        ValueType::Object)
             + reply({Value(), Value(), Value(), Value::text(QStringLiteral("0123456789abcdef")), Value::int32(0),
                      Value::int32(0), Value::object(toJsonObjectForm(kullanici))}));
    // Eleven empty values stand for the eleven inputs, then 17 is the integer result.
    save("reply", "sepetekle-scalar",
         lead(1) + welcome()
             + prepared({param("bilgim", ValueType::Object), param("carino", ValueType::Int32),
                         param("stokno", ValueType::Int32), param("barkod", ValueType::Text),
                         param("stokadi", ValueType::Text), param("miktar", ValueType::Double),
                         param("kdv", ValueType::Double), param("fiyat", ValueType::Double),
                         param("indirim", ValueType::Double), param("verenid", ValueType::Int32),
                         param("k", ValueType::Int32)},
                        ValueType::Int32)
             + reply(QList<Value>(11) << Value::int32(17)));
    save("reply", "sepetver-announced-rows", lead(2) + welcome() + sepetVerAnswer(6, 2));
    save("reply", "sepetver-unannounced-rows", lead(2) + welcome() + sepetVerAnswer(-1, 3));
    QByteArray cut = sepetVerAnswer(-1, 1);
    // The RowsEnd frame is exactly frameHeaderSize plus its 8-byte total. Chopping that much
    // leaves the reply and its one batch, and the error then takes the end frame's place.
    cut.chop(frameHeaderSize + 8); // an error instead of the end of the rows
    save("reply", "sepetver-error-mid-rows", lead(2) + welcome() + cut + error);
    save("reply", "greeting-refused", lead(2) + error);
    QByteArray document = "%PDF-1.4\n" + QByteArray(2000, 'x');
    save("reply", "belgeindir2-stream", lead(3) + welcome() + belgeIndir2Prepared() + belgeIndir2Bytes(document));
    TAcilisEkranlariki ekranlar;
    auto ekran = std::make_shared<TAcilisEkran>();
    ekran->SiraNo = 1;
    ekran->Baslik = QStringLiteral("Kampanya");
    // The list holds a null entry and the same object twice, so the written tree has both a null
    // and a repeated object.
    ekranlar.Ekranlar = {ekran, nullptr, ekran};
    save("reply", "acilisekranlari-object-tree",
         lead(4) + welcome() + prepared({}, ValueType::Object) + reply({Value::object(toJsonObjectForm(ekranlar))}));
    // The same call twice, the first answer left unread: its rows or bytes were once left on the
    // wire ahead of the second reply, which then failed.
    save("reply", "regression-result-set-of-same-call-unread",
         lead(5) + welcome() + sepetVerPrepared() + sepetVerRows(6, 2) + sepetVerRows(-1, 1));
    save("reply", "regression-stream-of-same-call-unread",
         lead(6) + welcome() + belgeIndir2Prepared() + belgeIndir2Bytes(document) + belgeIndir2Bytes("%PDF-1.4\n"));
}

template<class R>
void fieldNames(QByteArray &dict)
{
    // The class name is one dictionary entry. Each field name is wrapped in escaped quotes, so the
    // entry is the name together with its JSON quotes as it appears as a key. The default sample
    // is visited only for its names.
    dict += "\"" + QByteArray(R::typeName) + "\"\n";
    R sample;
    R::visitFields(sample, [&](const char *name, auto &) { dict += "\"\\\"" + QByteArray(name) + "\\\"\"\n"; });
}

void jsonForms()
{
    TSiparisDipAyrinti dip;
    // An embedded quote and line break need escaping when the form is written.
    dip.SizinMesaj = QStringLiteral("Acil \"gönderim\"\n");
    dip.Durumu = QStringLiteral("Onaylandı");
    save("jsonform", "siparis-dip-ayrinti", toJsonObjectForm(dip));

    TTusSonuclari tus;
    tus.Alindi = 3;
    tus.Goruldu = -1;
    save("jsonform", "tus-sonuclari", toJsonObjectForm(tus));

    TMobilCariBilgisi cari;
    cari.CARIADI = QStringLiteral("ÖZ OTO YEDEK PARÇA");
    cari.TLBAKIYE = -1520.75;
    cari.CARINO = 1001;
    save("jsonform", "mobil-cari-bilgisi", toJsonObjectForm(cari));

    TAcilisEkranlariki ekranlar;
    auto ekran = std::make_shared<TAcilisEkran>();
    ekran->SiraNo = 1;
    ekran->Resim = QStringLiteral("47494638");
    ekran->Baslik = QStringLiteral("Kampanya");
    ekranlar.Ekranlar = {ekran, nullptr, ekran}; // the repeat goes as a reference
    save("jsonform", "acilis-ekranlari", toJsonObjectForm(ekranlar));
    save("jsonform", "acilis-ekran", toJsonObjectForm(*ekran));

    TMobilStok stok;
    stok.StokNo = 7;
    stok.Adi = QStringLiteral("FREN DİSKİ");
    // A very small fraction and a large value with a fractional part test how reals are written
    // and read back.
    stok.Fiyat = 1e-7;
    stok.ListeFiyati = 123456789.125;
    save("jsonform", "mobil-stok", toJsonObjectForm(stok));

    TMobilSepet sepet;
    sepet.TARIH.days = 45292.5;
    sepet.MIKTAR = 2;
    sepet.STOKADI = QStringLiteral("YAĞ FİLTRESİ");
    save("jsonform", "mobil-sepet", toJsonObjectForm(sepet));
    // A bare JSON null; the jsonform target returns early when a reader gives back no record.
    save("jsonform", "null", "null");

    QByteArray dict = "# Keys, class names and field names of the JSON object form (written by make_fuzz_corpus).\n"
                      "\"\\\"type\\\"\"\n\"\\\"id\\\"\"\n\"\\\"fields\\\"\"\n\"\\\"ref\\\"\"\n\"null\"\n\"true\"\n\"false\"\n";
    fieldNames<TSiparisDipAyrinti>(dict);
    fieldNames<TTusSonuclari>(dict);
    fieldNames<TMobilCariBilgisi>(dict);
    fieldNames<TAcilisEkran>(dict);
    fieldNames<TAcilisEkranlariki>(dict);
    fieldNames<TMobilStok>(dict);
    fieldNames<TMobilSepet>(dict);
    QDir().mkpath(g_root + QStringLiteral("/dict"));
    QFile file(g_root + QStringLiteral("/dict/jsonform.dict"));
    // Unlike save, a failed dictionary write exits with status 1 without a message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(dict) != dict.size())
        std::exit(1);
}

void texts()
{
    save("hexcoz", "gif-header", "474946383961");
    save("hexcoz", "mixed-case", "89504e470D0A1a0A");
    // Five digits, so the last digit becomes a byte of its own and the text decodes to three
    // bytes.
    save("hexcoz", "odd-length", "ffd8f");

    // The settings input: four texts (isim, sifre, another section, another key), each ended by
    // a backslash and one more byte, then the file; its last byte gives "hatırla".
    GirisAyarlari ayarlar{QStringLiteral("BAYI1"), QStringLiteral("GIZLI"), true};
    // The file is real output of guncelle over a file that already has a comment line and another
    // section with a key. The settings target's other section and other key point at that existing
    // key, so the before-and-after comparison reads a real value.
    const QByteArray saved = AyarDosyasi::guncelle("; eski dosya\r\n[diger]\r\nanahtar=1\r\n", ayarlar);
    // In the settings target the boolean is consumed from the end of the input, so the trailing 1
    // gives true; the trailing NUL of the next seed gives false.
    save("settings", "saved-file", QByteArray("BAYI2\\\nYENI SIFRE\\\ndiger\\\nanahtar\\\n") + saved + '\x01');
    // The section name written in capitals and the key isim count as written keys, so for this
    // seed the target skips the unchanged-key check and exercises case-insensitive lookup of a
    // spaced, quoted value.
    save("settings", "quoted-values",
         QByteArray("\"ad\"\\\n sifre \\\nKULLANICI\\\nisim\\\n[KULLANICI]\n ISIM = \"BAYI2\" \nhatırla=0\n") + '\0');

    save("address", "plain", "127.0.0.1");
    save("address", "blanks-around", " \t sunucu.parvela.test\r\n");

    // These seeds end without a blank line, since the request target is given only the bytes
    // before it.
    save("httprequest", "address-file", "GET /prv.txt HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nUser-Agent: Parvela");
    // Percent-encoded and plus-encoded query values, and a key with no value.
    save("httprequest", "payment-page", "GET /reradade.html?tutar=12%2C50&ad=%C3%96Z+OTO&x HTTP/1.1\r\nAccept: */*");
    save("httprequest", "head", "HEAD / HTTP/1.0");

    save("searchtext", "words", "ön fren  balatası");
    // Leading, trailing and doubled blanks, a tab, and Turkish capitals and small letters.
    save("searchtext", "turkish-letters", "  ÇĞİÖŞÜ\tçğıöşü i I  ");
}

// windowBits selects the zlib wrapper: 15 + 16 gives gzip, 15 gives zlib and -15 gives raw
// deflate. The buffer is deflateBound plus slack, so one Z_FINISH call finishes the whole input
// and total_out is the compressed length.
QByteArray compressed(const QByteArray &plain, int windowBits)
{
    z_stream stream = {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(plain.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

void contents()
{
    // The first byte picks the encoding: 0 none, 1 identity, 2 gzip, 3 deflate, ...
    const QByteArray body = "127.0.0.1\n" + QByteArray(200, 'a');
    // All four seeds carry the same body, so each encoding decodes to the same text.
    save("content", "identity", lead(1) + body);
    save("content", "gzip", lead(2) + compressed(body, 15 + 16));
    save("content", "deflate-zlib", lead(3) + compressed(body, 15));
    save("content", "deflate-raw", lead(3) + compressed(body, -15));
}

} // namespace

int main(int argc, char **argv)
{
    // Exactly one argument, the fuzz folder; anything else prints the usage and exits with status
    // 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_corpus <fuzz folder>\n");
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    // g_root must be set before these calls. Each call writes its own targets' folders, so their
    // order does not matter.
    frames();
    values();
    rowBatches();
    replies();
    jsonForms();
    texts();
    contents();
    return 0;
}
