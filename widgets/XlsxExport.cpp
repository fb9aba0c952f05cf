/*
 * Exports the visible columns and filtered rows of a DataGrid to an .xlsx workbook through
 * libxlsxwriter. save first reserves a temporary file through ReplacingFile. It then adds the
 * formats, the column widths and a bold header row, and streams the rows as typed cells. Only when
 * every write and the close succeed does commit rename the temporary file over the target. Any
 * library or file-system error becomes a Turkish text in m_error, through workbookFailure or
 * ReplacingFile.
 */
#include "widgets/XlsxExport.h"

#include "identity/MesajGoster.h"
#include "remote/MemTable.h"
#include "widgets/DataGrid.h"
#include "widgets/GridFilterProxy.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace {

constexpr int maxCellText = 32767; // Excel's limit per cell
// Rows per Excel worksheet, the header row included.
constexpr int maxRows = 1048576;

struct Formats
{
    lxw_format *header = nullptr;
    lxw_format *amount = nullptr;
    lxw_format *date = nullptr;
    lxw_format *dateTime = nullptr;
};

// Splits an Excel day serial, counted from 1899-12-30, into a date and a time. The fraction
// becomes seconds rounded to the millisecond, so 0.5 gives 43200 s, which is 12:00:00.
lxw_datetime toExcelDate(double days)
{
    const double whole = std::floor(days);
    const QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
    const double seconds = std::round((days - whole) * 86400.0 * 1000.0) / 1000.0;
    const int h = int(seconds / 3600);
    const int m = int((seconds - h * 3600) / 60);
    return {date.year(), date.month(), date.day(), h, m, seconds - h * 3600 - m * 60};
}

QByteArray cellText(const QString &text)
{
    // Cuts at the cell limit in UTF-16 units, before the UTF-8 conversion the library takes.
    return (text.size() > maxCellText ? text.left(maxCellText) : text).toUtf8();
}

// Why a workbook could not be written, for the dealer.
QString workbookFailure(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QObject::tr("Bellek yetersiz.");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QObject::tr("Dosya yazılamadı; diskte yer kalmamış ya da sürücü çıkarılmış olabilir.");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return QObject::tr("Geçici dosya yazılamadı; geçici klasörde yer kalmamış olabilir.");
    default:
        return QObject::tr("Çalışma kitabı yazılamadı (hata %1).").arg(int(error));
    }
}

// The workbook is written to a hidden file beside the target and renamed over it only once
// complete, so a failure leaves neither a half file nor a damaged older file of that name.
class ReplacingFile
{
public:
    // symLinkTarget is used so the rename replaces the linked file. The temporary name sits in
    // that file's folder, so the final rename stays within one directory.
    explicit ReplacingFile(const QString &target)
        : m_target(QFileInfo(target).isSymLink() ? QFileInfo(target).symLinkTarget() : target) // the link stays
        , m_temporary(QFileInfo(m_target).absolutePath() + QStringLiteral("/.") + QFileInfo(m_target).fileName()
                      + QStringLiteral(".XXXXXX"))
    {
    }

    // Reserves the temporary name; false (with the reason) when the folder takes no file.
    bool open(QString &reason)
    {
        if (m_temporary.open()) {
            m_temporary.close(); // the workbook library opens it by name
            return true;
        }
        // Tells a missing folder apart from one that exists but refuses the file.
        const QFileInfo folder(QFileInfo(m_target).absolutePath());
        reason = folder.isDir() ? QObject::tr("Klasöre yazılamıyor; yazma izniniz olmayabilir.")
                                : QObject::tr("Klasör bulunamadı.");
        return false;
    }

    QString temporaryPath() const { return m_temporary.fileName(); }

    // Puts the written file in place of the target; the temporary file goes in any case.
    bool commit(QString &reason)
    {
        // The temporary file is private to its owner; the result is an ordinary document, or
        // keeps what the file it replaces allowed.
        const QFileInfo old(m_target);
        QFile::setPermissions(m_temporary.fileName(),
                              old.exists() && old.isFile()
                                  ? old.permissions()
                                  : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (std::rename(QFile::encodeName(m_temporary.fileName()).constData(), QFile::encodeName(m_target).constData()) == 0) {
            // The file now lives under the target name, so auto-removal is turned off to keep the
            // destructor from deleting it.
            m_temporary.setAutoRemove(false);
            return true;
        }
        reason = errno == EISDIR ? QObject::tr("Bu adda bir klasör var.") : QObject::tr("Dosya yerine konamadı.");
        return false;
    }

private:
    QString m_target;
    QTemporaryFile m_temporary; // removed with this object unless committed
};

} // namespace

// Only a reference to the grid is kept, so the grid must outlive this object; nothing is read from
// it until save.
XlsxExport::XlsxExport(const DataGrid &grid)
    : m_grid(grid)
{
}

bool XlsxExport::save(const QString &path)
{
    m_error.clear();
    const MemTableModel *model = m_grid.tableModel();
    const GridFilterProxy *proxy = m_grid.filterModel();
    const MemTable *table = model->table();
    const QList<int> columns = m_grid.visibleColumns();
    const int rows = proxy->rowCount();
    // The header takes one row, so the data may fill at most maxRows - 1 rows.
    if (rows + 1 > maxRows) {
        m_error = QObject::tr("Satır sayısı Excel sınırını aşıyor.");
        return false;
    }

    ReplacingFile file(path);
    if (!file.open(m_error))
        return false;
    // The library opens the file by path, so the reserved name is passed in the file system's
    // encoding.
    const QByteArray fileName = QFile::encodeName(file.temporaryPath());
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE; // rows go out in order; memory stays flat on large lists
    lxw_workbook *book = workbook_new_opt(fileName.constData(), &options);
    // A null workbook is reported as a lack of memory.
    if (!book) {
        m_error = workbookFailure(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Sayfa1");
    Formats f;
    f.header = workbook_add_format(book);
    format_set_bold(f.header);
    f.amount = workbook_add_format(book);
    format_set_num_format(f.amount, "#,##0.00");
    f.date = workbook_add_format(book);
    format_set_num_format(f.date, "dd.mm.yyyy");
    f.dateTime = workbook_add_format(book);
    format_set_num_format(f.dateTime, "dd.mm.yyyy hh:mm");

    const QHeaderView *header = m_grid.view()->horizontalHeader();
    for (int i = 0; i < columns.size(); ++i) {
        const int c = columns.at(i);
        // Sheet columns are numbered by view position i, not by model column c. The header's pixel
        // width divided by 7 gives Excel's character width, so 140 px becomes 20, kept between 6
        // and 80.
        worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i), qBound(6.0, header->sectionSize(c) / 7.0, 80.0), nullptr);
        worksheet_write_string(sheet, 0, lxw_col_t(i), cellText(model->caption(c)).constData(), f.header);
    }
    worksheet_freeze_panes(sheet, 1, 0);

    lxw_error failure = LXW_NO_ERROR;
    // The first failed write stops both loops; the workbook is still closed below.
    for (int r = 0; r < rows && failure == LXW_NO_ERROR; ++r) {
        // View rows are mapped to source rows because the table and the model are read by source
        // index.
        const int source = proxy->sourceRow(r);
        const lxw_row_t out = lxw_row_t(r + 1);
        for (int i = 0; i < columns.size() && failure == LXW_NO_ERROR; ++i) {
            const int c = columns.at(i);
            const lxw_col_t col = lxw_col_t(i);
            const int tc = model->tableColumn(c);
            // A column with no table column behind it is written as its displayed text; an empty
            // text leaves the cell blank.
            if (tc < 0) {
                const QString text = model->displayText(source, c);
                if (!text.isEmpty())
                    failure = worksheet_write_string(sheet, out, col, cellText(text).constData(), nullptr);
                continue;
            }
            // Null values leave the cell blank rather than holding 0 or an empty string.
            if (table->isNull(source, tc))
                continue;
            switch (table->columnType(tc)) {
            case ValueType::Int32:
            case ValueType::Int64:
                failure = worksheet_write_number(sheet, out, col, double(table->integer(source, tc)), nullptr);
                break;
            case ValueType::Double: {
                const double v = table->real(source, tc);
                // NaN and infinities leave the cell blank. The amount format is used only for
                // columns that have a display format.
                if (std::isfinite(v))
                    failure = worksheet_write_number(sheet, out, col, v, table->displayFormat(tc).isEmpty() ? nullptr : f.amount);
                break;
            }
            case ValueType::Date: {
                const double v = table->real(source, tc);
                if (!std::isfinite(v) || v < 1 || v > 2958465) { // outside Excel's dates: kept as text
                    failure = worksheet_write_string(sheet, out, col, cellText(model->displayText(source, c)).constData(), nullptr);
                    break;
                }
                lxw_datetime dt = toExcelDate(v);
                // A whole serial gets the date format, and any fraction of a day gets the
                // date-and-time format.
                failure = worksheet_write_datetime(sheet, out, col, &dt, v == std::floor(v) ? f.date : f.dateTime);
                break;
            }
            case ValueType::Bool:
                failure = worksheet_write_boolean(sheet, out, col, table->integer(source, tc) != 0, nullptr);
                break;
            default:
                failure = worksheet_write_string(sheet, out, col, cellText(table->text(source, tc)).constData(), nullptr);
                break;
            }
        }
    }
    // Closing runs even after a failed write, and the first write error takes precedence over a
    // close error.
    const lxw_error closed = workbook_close(book);
    if (failure == LXW_NO_ERROR)
        failure = closed;
    if (failure != LXW_NO_ERROR) {
        m_error = workbookFailure(failure);
        // Returning here destroys ReplacingFile, which removes the temporary file and leaves the
        // target as it was.
        return false;
    }
    return file.commit(m_error);
}
