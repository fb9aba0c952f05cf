#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QTreeWidget;

// One thing the palette can open or do.
struct PaletteEntry
{
    QString name; // what the user reads and types part of
    QString kind; // "Sekme", "Pencere", "İşlem" ...
    QKeySequence shortcut; // shown beside the name; empty when it has none
    std::function<void()> run;
};

// A small window that finds an entry by typing part of its name (Turkish case rules, see
// turkish::Matcher) and runs it: the typed words filter and rank the list, Up and Down move
// in it while typing, Enter runs the focused entry, Escape closes. The palette itself is gone
// before the entry runs, so what it opens comes up over the palette's parent.
class CommandPalette : public QDialog
{
    Q_OBJECT
public:
    explicit CommandPalette(const QList<PaletteEntry> &entries, QWidget *parent = nullptr);

    // Shows the palette modally and runs the chosen entry, if any. True when one ran.
    static bool choose(const QList<PaletteEntry> &entries, QWidget *parent);

    QLineEdit *searchBox() const { return m_search; }
    QTreeWidget *list() const { return m_list; }
    QLabel *countLabel() const { return m_count; }
    // Names of the entries listed now, best first.
    QStringList shownNames() const;
    // The entry Enter would run, -1 when the list is empty (an index into the given entries).
    int currentEntry() const;
    int chosenEntry() const { return m_chosen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filter(const QString &query);
    void takeCurrent();
    void moveCurrent(int by);

    QList<PaletteEntry> m_entries;
    QLineEdit *m_search = nullptr;
    QTreeWidget *m_list = nullptr;
    QLabel *m_count = nullptr;
    int m_chosen = -1;
};
