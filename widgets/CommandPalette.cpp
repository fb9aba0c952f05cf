/*
 * Builds and drives the palette dialog. The constructor lays out a search box, a three-column list
 * and a count label, then fills the list with every entry. Each text change reruns filter, which
 * ranks the entries against the typed text, rebuilds the list best first and makes the top row
 * current. eventFilter catches Up, Down, Page Up, Page Down and Enter in the box, so they act on
 * the list while the box keeps the focus. takeCurrent records the chosen index and accepts, and
 * choose then runs that entry's function.
 */
#include "widgets/CommandPalette.h"

#include "widgets/TurkishMatch.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Item data role holding, in column 0 of each row, the row's index into m_entries, so rows can be
// mapped back after sorting.
constexpr int entryRole = Qt::UserRole;
} // namespace

CommandPalette::CommandPalette(const QList<PaletteEntry> &entries, QWidget *parent)
    : QDialog(parent), m_entries(entries)
{
    setWindowTitle(QStringLiteral("Komut Paleti"));
    setObjectName(QStringLiteral("komutpaleti"));
    auto *layout = new QVBoxLayout(this);

    auto *caption = new QLabel(QStringLiteral("&Ara (sekme, pencere ya da işlem adı):"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("paletarama"));
    m_search->setClearButtonEnabled(true);
    // Lets eventFilter see the box's key presses before the line edit does.
    m_search->installEventFilter(this);
    caption->setBuddy(m_search);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("paletlistesi"));
    m_list->setAccessibleName(QStringLiteral("Bulunanlar"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Ad"), QStringLiteral("Tür"), QStringLiteral("Kısayol")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Typing goes on in the box even while the list has the focus.
    m_list->setFocusPolicy(Qt::ClickFocus);
    // Activating a row, for example by double-clicking it, chooses it just as Enter in the box
    // does.
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { takeCurrent(); });

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("paletsayaci"));
    m_count->setTextFormat(Qt::PlainText);
    m_count->setAccessibleDescription(QStringLiteral("Bulunan sayısı"));

    layout->addWidget(caption);
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_count);
    connect(m_search, &QLineEdit::textChanged, this, &CommandPalette::filter);
    // Fills the list with every entry in the given order before the dialog is first shown.
    filter(QString());
    resize(560, 420);
    if (parent) {
        const QRect main = parent->window()->frameGeometry();
        // Centres the palette across the parent's window and puts its top a sixth of the way down;
        // a window at top 100 with height 600 gives y = 200.
        move(main.center().x() - width() / 2, main.top() + main.height() / 6);
    }
    m_search->setFocus();
}

bool CommandPalette::choose(const QList<PaletteEntry> &entries, QWidget *parent)
{
    std::function<void()> run;
    {
        // The inner block destroys the palette before run is called, and run is copied out first
        // so it is still usable after that.
        CommandPalette palette(entries, parent);
        if (palette.exec() != QDialog::Accepted || palette.chosenEntry() < 0)
            return false;
        run = entries.at(palette.chosenEntry()).run;
    }
    if (run)
        run();
    return true;
}

void CommandPalette::filter(const QString &query)
{
    const turkish::Matcher matcher(query);
    struct Found
    {
        int rank;
        int entry;
    };
    QList<Found> found;
    for (int i = 0; i < m_entries.size(); ++i) {
        // A negative rank means no match and the entry is dropped; an empty query gives every
        // entry rank 0.
        const int rank = matcher.isEmpty() ? 0 : matcher.rank(m_entries.at(i).name);
        if (rank >= 0)
            found.append({rank, i});
    }
    // Stable sort keeps equal ranks in their given order: ranks 2, 0, 2 for entries 0, 1, 2 list
    // them as 1, 0, 2.
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) { return a.rank < b.rank; });

    m_list->clear();
    for (const Found &f : found) {
        const PaletteEntry &e = m_entries.at(f.entry);
        auto *item = new QTreeWidgetItem(
            m_list, {e.name, e.kind, e.shortcut.toString(QKeySequence::NativeText)});
        item->setData(0, entryRole, f.entry);
    }
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    const QString count = found.isEmpty() ? QStringLiteral("Bulunamadı") : QStringLiteral("%1 sonuç").arg(found.size());
    m_count->setText(count);
    m_count->setAccessibleName(count);
}

QStringList CommandPalette::shownNames() const
{
    QStringList names;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        names.append(m_list->topLevelItem(i)->text(0));
    return names;
}

int CommandPalette::currentEntry() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    return item ? item->data(0, entryRole).toInt() : -1;
}

void CommandPalette::moveCurrent(int by)
{
    // Moved here rather than by the list's own keys, which would take the focus from the box.
    const int count = m_list->topLevelItemCount();
    if (count == 0)
        return;
    // With no current item indexOfTopLevelItem gives -1, so Down lands on row 0. The clamp stops
    // at either end: with 5 rows and row 3 current, a page of 14 gives row 4.
    const int row = std::clamp(m_list->indexOfTopLevelItem(m_list->currentItem()) + by, 0, count - 1);
    m_list->setCurrentItem(m_list->topLevelItem(row));
    m_list->scrollToItem(m_list->currentItem());
}

void CommandPalette::takeCurrent()
{
    const int entry = currentEntry();
    // With an empty list nothing is chosen and the dialog stays open.
    if (entry < 0)
        return;
    m_chosen = entry;
    accept();
}

bool CommandPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // One page is the number of rows that fit the viewport, less one, and at least 1; the
        // inner max avoids dividing by zero or a negative row height. A 300-pixel viewport with
        // 20-pixel rows gives 14.
        const int page = std::max(1, m_list->viewport()->height() / std::max(1, m_list->sizeHintForRow(0)) - 1);
        switch (key->key()) {
        case Qt::Key_Up:
            moveCurrent(-1);
            return true;
        case Qt::Key_Down:
            moveCurrent(1);
            return true;
        case Qt::Key_PageUp:
            moveCurrent(-page);
            return true;
        case Qt::Key_PageDown:
            moveCurrent(page);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            takeCurrent();
            return true;
        // Other keys, Escape included, go on to the line edit or the dialog as usual.
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
