/*
 * Checks that exporting a DataGrid to xlsx writes what the grid shows: the shown columns in screen
 * order, only the filtered rows in sorted order, and cells typed as numbers, dates or strings. It
 * also checks that a failed save leaves the target folder exactly as it was and reports a Turkish
 * reason, and that the save flow fixes the file ending and asks before overwriting. Written files
 * are checked by running a Python reader whose JSON output lists each cell's value, type and
 * number format. A full disk is imitated by a file-size limit. Message boxes are answered by a
 * responder installed with MesajYanitlayiciKur and cleared after each call.
 */
#include "TableFixture.h"

#include "identity/MesajGoster.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelKaydet.h"
#include "widgets/XlsxExport.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

#include <csignal>
#include <optional>

// initTestCase runs before every other slot, so all of them run under the Turkish default locale;
// a slot with a _data partner runs once per row that partner adds.
class TstXlsxExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void writesWhatTheGridShowsWithTypes();
    void unwritablePathFails();
    void failedSaveLeavesFolderAsItWas_data();
    void failedSaveLeavesFolderAsItWas();
    void saveReplacesAnOlderFile();
    void saveThroughALinkReplacesWhatItPointsTo();
    void savedNameEndsInXlsx_data();
    void savedNameEndsInXlsx();
    void dealerReadsWhySavingFailed();
    void changedNameIsAskedAboutBeforeOverwriting();
};

namespace {

// Only field, caption and visibility are set; every other GridColumn member keeps its default.
GridColumn column(const char *field, const char *caption, bool visible = true)
{
    GridColumn c;
    c.field = QString::fromUtf8(field);
    c.caption = QString::fromUtf8(caption);
    c.visible = visible;
    return c;
}

// The sheet as openpyxl reads it: rows of [value, type, number format].
QJsonArray readBack(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(READ_XLSX_SCRIPT), path});
    // On a failed or slow read the warning carries the script's stderr and an empty array comes
    // back, so the test fails on the row count instead of indexing into nothing.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object().value(QStringLiteral("rows")).toArray();
}

// Row 0 is the header row. An out-of-range row or column gives an empty array, because
// QJsonArray::at returns an undefined value there.
QJsonArray cellOf(const QJsonArray &rows, int row, int col)
{
    return rows.at(row).toArray().at(col).toArray();
}

// Every entry of a folder, hidden ones too, with its contents.
QMap<QString, QByteArray> folderContents(const QString &path)
{
    QMap<QString, QByteArray> out;
    const QDir dir(path);
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        // A subfolder cannot be opened for reading and is recorded as "<folder>", so comparing two
        // snapshots catches changed bytes, a left-over temporary file and a replaced or removed
        // folder.
        out.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<folder>"));
    }
    return out;
}

// While it lives, files of this process cannot grow past a few hundred bytes, as on a full
// disk: a write past the limit fails instead of raising SIGXFSZ.
class FullDisk
{
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = m_old;
        // Only the soft limit is lowered and the hard limit stays, so the destructor can raise the
        // soft limit back without privileges.
        full.rlim_cur = 512;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// Two rows, so a read-back workbook has three rows counting the header. The table is declared
// before the grid, so the grid is destroyed first and never outlives the table it is attached to.
struct SmallGrid
{
    SmallGrid()
    {
        fillTable(table, {{"ADI", ValueType::Text}, {"MIKTAR", ValueType::Int32}},
                  {{QStringLiteral("FREN BALATASI"), 3}, {QStringLiteral("SÜZGEÇ"), 7}});
        grid.attach(&table);
    }
    MemTable table;
    DataGrid grid;
};

// These bytes let a test tell whether the older file survived a save.
const QByteArray olderFile = "an older workbook the dealer keeps";

} // namespace

void TstXlsxExport::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TstXlsxExport::writesWhatTheGridShowsWithTypes()
{
    MemTable table;
    // 45000 is 15 March 2023.
    fillTable(table,
              {{"ADI", ValueType::Text}, {"MIKTAR", ValueType::Int32}, {"NETTUTAR", ValueType::Double},
               {"TARIH", ValueType::Date}, {"GIZLI", ValueType::Text}, {"MARKA", ValueType::Text}},
              {{QStringLiteral("FREN BALATASI"), 3, 1234.5, 45000.0, QStringLiteral("x"), QStringLiteral("BOSCH")},
               {QStringLiteral("ŞANZIMAN YAĞI"), 12, 0.25, 45000.75, QStringLiteral("y"), QStringLiteral("VALEO")},
               {QStringLiteral("SÜZGEÇ"), 7, QVariant(), 45001.0, QStringLiteral("z"), QStringLiteral("FEBI")},
               {QStringLiteral("=1+1"), 1, 5.0, 45002.0, QStringLiteral("w"), QStringLiteral("BOSCH")}});
    DataGrid grid;
    GridColumn summary = column("OZET", "Özet");
    summary.text = [](const MemTable &t, int row) { return t.text(row, 0).left(4); };
    // GIZLI is hidden and MARKA has an empty caption. The computed OZET column takes the first
    // four characters of each row's first column.
    grid.setColumns({column("ADI", "Açıklama"), column("MIKTAR", "Miktar"), column("NETTUTAR", "Net Tutar"),
                     column("TARIH", "Sipariş Tarihi"), column("GIZLI", "Gizli", false), column("MARKA", ""), summary});
    grid.attach(&table);
    // What the user did: moved "Miktar" to the front, sorted by it descending, hid VALEO.
    QHeaderView *header = grid.view()->horizontalHeader();
    header->moveSection(header->visualIndex(grid.columnIndex(QStringLiteral("MIKTAR"))), 0);
    grid.sortBy(QStringLiteral("MIKTAR"), Qt::DescendingOrder);
    // With VALEO filtered out, the rows left have MIKTAR 7, 3 and 1. Sorted descending they read
    // SÜZGEÇ, FREN BALATASI, =1+1.
    grid.setValueFilter(QStringLiteral("MARKA"), {QStringLiteral("BOSCH"), QStringLiteral("FEBI")});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sepet.xlsx"));
    XlsxExport exporter(grid);
    QVERIFY2(exporter.save(path), qPrintable(exporter.errorText()));
    const QJsonArray rows = readBack(path);
    // This is the header plus the three rows the filter keeps.
    QCOMPARE(rows.size(), 4);

    const auto texts = [](const QJsonArray &row) {
        QStringList out;
        for (const QJsonValue &c : row)
            out.append(c.toArray().at(0).toVariant().toString());
        return out;
    };
    // The hidden GIZLI column is absent, and MARKA, which has no caption, is headed by its field
    // name.
    QCOMPARE(texts(rows.at(0).toArray()), (QStringList{QStringLiteral("Miktar"), QStringLiteral("Açıklama"),
                                                       QStringLiteral("Net Tutar"), QStringLiteral("Sipariş Tarihi"),
                                                       QStringLiteral("MARKA"), QStringLiteral("Özet")}));
    QCOMPARE(texts(rows.at(1).toArray()).at(1), QStringLiteral("SÜZGEÇ"));
    QCOMPARE(texts(rows.at(2).toArray()).at(1), QStringLiteral("FREN BALATASI"));
    QCOMPARE(texts(rows.at(3).toArray()).at(1), QStringLiteral("=1+1")); // text stays text, never a formula

    // Types: integers and amounts as numbers, dates as dates, text as strings, nulls empty.
    QCOMPARE(cellOf(rows, 2, 0), (QJsonArray{3, QStringLiteral("n"), QStringLiteral("General")}));
    QCOMPARE(cellOf(rows, 2, 2), (QJsonArray{1234.5, QStringLiteral("n"), QStringLiteral("#,##0.00")}));
    QCOMPARE(cellOf(rows, 2, 3), (QJsonArray{QStringLiteral("2023-03-15T00:00:00"), QStringLiteral("d"), QStringLiteral("dd.mm.yyyy")}));
    QCOMPARE(cellOf(rows, 2, 1).at(1).toString(), QStringLiteral("s"));
    QCOMPARE(cellOf(rows, 2, 5), (QJsonArray{QStringLiteral("FREN"), QStringLiteral("s"), QStringLiteral("General")}));
    // SÜZGEÇ's null net amount comes back as an empty cell.
    QVERIFY(cellOf(rows, 1, 2).at(0).isNull());
    QCOMPARE(cellOf(rows, 3, 1).at(1).toString(), QStringLiteral("s"));
}

void TstXlsxExport::unwritablePathFails()
{
    MemTable table;
    fillTable(table, {{"ADI", ValueType::Text}}, {{QStringLiteral("A")}});
    DataGrid grid;
    grid.attach(&table);
    QTemporaryDir dir;
    // Two folder levels are missing. The save must fail without creating them or the file.
    const QString path = dir.filePath(QStringLiteral("yok/klasor/liste.xlsx"));
    XlsxExport exporter(grid);
    QVERIFY(!exporter.save(path));
    QCOMPARE(exporter.errorText(), QStringLiteral("Klasör bulunamadı."));
    QVERIFY(!QFile::exists(path));
}

void TstXlsxExport::failedSaveLeavesFolderAsItWas_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<bool>("targetIsFolder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk fills while the workbook is written") << true << false
        << QStringLiteral("Dosya yazılamadı; diskte yer kalmamış ya da sürücü çıkarılmış olabilir.");
    // The target path is taken by a folder that has content, so it cannot be replaced by the
    // workbook.
    QTest::newRow("a folder has the name") << false << true << QStringLiteral("Bu adda bir klasör var.");
}

void TstXlsxExport::failedSaveLeavesFolderAsItWas()
{
    QFETCH(bool, diskFull);
    QFETCH(bool, targetIsFolder);
    QFETCH(QString, reason);
    SmallGrid fixture;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sepet.xlsx"));
    if (targetIsFolder) {
        QVERIFY(QDir().mkpath(path + QStringLiteral("/icindeki")));
    } else {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(olderFile);
    }
    const QMap<QString, QByteArray> before = folderContents(dir.path());

    XlsxExport exporter(fixture.grid);
    bool saved = true;
    {
        // The limit lives only for this inner block, so the snapshot and error checks below run
        // without it.
        std::optional<FullDisk> full;
        if (diskFull)
            full.emplace();
        saved = exporter.save(path);
    }
    QVERIFY(!saved);
    QCOMPARE(folderContents(dir.path()), before); // the older file whole, no temporary file left
    QCOMPARE(exporter.errorText(), reason);
    if (targetIsFolder)
        QVERIFY(QFileInfo(path + QStringLiteral("/icindeki")).isDir());
}

void TstXlsxExport::saveReplacesAnOlderFile()
{
    SmallGrid fixture;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sepet.xlsx"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(olderFile);
    old.close();
    // Group read and write are set so that the check below can see whether the saved file kept the
    // old file's mode.
    QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));

    XlsxExport exporter(fixture.grid);
    QVERIFY2(exporter.save(path), qPrintable(exporter.errorText()));
    // Only the target remains, so no temporary or backup file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("sepet.xlsx")});
    const QJsonArray rows = readBack(path);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(cellOf(rows, 2, 0).at(0).toString(), QStringLiteral("SÜZGEÇ"));
    // The replaced file's permissions stay the file's.
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

void TstXlsxExport::saveThroughALinkReplacesWhatItPointsTo()
{
    SmallGrid fixture;
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("paylasim")));
    const QString target = dir.filePath(QStringLiteral("paylasim/sepet.xlsx"));
    const QString link = dir.filePath(QStringLiteral("sepet.xlsx"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(olderFile);
    old.close();
    QVERIFY(QFile::link(target, link));

    XlsxExport exporter(fixture.grid);
    QVERIFY2(exporter.save(link), qPrintable(exporter.errorText()));
    // The link stays a link, and the workbook lands in the file it points to.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBack(target).size(), 3);
    // The folder of the real file holds nothing else after the save.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("paylasim"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("sepet.xlsx")});
}

void TstXlsxExport::savedNameEndsInXlsx_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // An .xls ending in any case becomes .xlsx, written lowercase ("LISTE.XLS" becomes
    // "LISTE.xlsx"). A typed .xlsx is kept as it was typed. Any other ending, such as ".05" or
    // ".xlsm", gets .xlsx appended. A dot in a folder name does not count as an ending.
    QTest::newRow("bare") << "/ev/liste" << "/ev/liste.xlsx";
    QTest::newRow("xlsx") << "/ev/liste.xlsx" << "/ev/liste.xlsx";
    QTest::newRow("XLSX") << "/ev/LISTE.XLSX" << "/ev/LISTE.XLSX";
    QTest::newRow("xls") << "/ev/liste.xls" << "/ev/liste.xlsx";
    QTest::newRow("XLS") << "/ev/LISTE.XLS" << "/ev/LISTE.xlsx";
    QTest::newRow("date in the name") << "/ev/sepet 12.05" << "/ev/sepet 12.05.xlsx";
    QTest::newRow("other workbook kind") << "/ev/liste.xlsm" << "/ev/liste.xlsm.xlsx";
    QTest::newRow("dotted folder") << "/ev/2024.yedek/liste" << "/ev/2024.yedek/liste.xlsx";
}

void TstXlsxExport::savedNameEndsInXlsx()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QCOMPARE(XlsxAdi(typed), saved);
}

void TstXlsxExport::dealerReadsWhySavingFailed()
{
    SmallGrid fixture;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("yok/liste.xlsx"));
    QStringList messages;
    // The responder records each message as its kind followed by its text and answers OK, so no
    // dialog blocks the test.
    MesajYanitlayiciKur([&](int kind, const QString &text, int, int) {
        messages.append(QString::number(kind) + QLatin1Char(' ') + text);
        return mesaj::SonucTamam;
    });
    ExcelKaydet(nullptr, fixture.grid, [&] { return path; });
    // Clearing the responder keeps it from answering messages in later tests.
    MesajYanitlayiciKur({});
    QCOMPARE(messages, QStringList{QString::number(mesaj::Hata) + QStringLiteral(" Excel dosyası kaydedilemedi: ") + path
                                   + QStringLiteral("\nKlasör bulunamadı.")});
    // The failed save must not have created the missing folder.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("yok"))));
}

void TstXlsxExport::changedNameIsAskedAboutBeforeOverwriting()
{
    SmallGrid fixture;
    QTemporaryDir dir;
    const QString typed = dir.filePath(QStringLiteral("liste.xls"));
    const QString saved = dir.filePath(QStringLiteral("liste.xlsx"));
    {
        QFile old(saved);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(olderFile);
    }
    // The typed .xls name changes to liste.xlsx, which already exists. Answering no must keep the
    // older bytes, and answering yes must replace them with a three-row workbook. Either way one
    // question is asked and it names the changed path.
    for (const int answer : {mesaj::SonucHayir, mesaj::SonucEvet}) {
        QStringList questions;
        MesajYanitlayiciKur([&](int kind, const QString &text, int, int) {
            questions.append(QString::number(kind) + QLatin1Char(' ') + text);
            return answer;
        });
        ExcelKaydet(nullptr, fixture.grid, [&] { return typed; });
        MesajYanitlayiciKur({});
        QCOMPARE(questions, QStringList{QString::number(mesaj::Soru) + QLatin1Char(' ') + saved
                                        + QStringLiteral(" zaten var.\nDeğiştirmek istiyor musunuz?")});
        QVERIFY(!QFileInfo::exists(typed));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (answer == mesaj::SonucHayir)
            QCOMPARE(file.readAll(), olderFile);
        else
            QCOMPARE(readBack(saved).size(), 3);
    }
}

QTEST_MAIN(TstXlsxExport)
#include "tst_xlsxexport.moc"
