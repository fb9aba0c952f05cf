#pragma once

#include "widgets/FilterValues.h"
#include "widgets/LazyOrder.h"

#include <QAbstractListModel>
#include <QLocale>
#include <QSet>

#include <memory>
#include <vector>

// The rows of a header filter list: "(Tümü)" first, then one tickable row per value, put in
// order only as far as the list is looked at. A search text narrows the rows to the values
// whose shown text contains it; "(Tümü)" then ticks or clears the values in view, while its
// own tick tells about all of them.
class FilterValueModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { KeyRole = Qt::UserRole };

    // `accepted` is used only when `filtered`; otherwise every value is ticked.
    FilterValueModel(std::unique_ptr<FilterValues> values, const QSet<QString> &accepted, bool filtered,
                     const QLocale &locale, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int valueCount() const { return m_values->count(); }
    QStringList keys(); // every value, in list order
    void setKeyChecked(const QString &key, bool checked);
    QSet<QString> checkedKeys() const;
    bool allChecked() const { return m_checkedCount == valueCount(); }

    // Narrows the rows to the values whose shown text contains `text` (letters compared in the
    // locale's upper case); an empty text shows every value.
    void narrow(const QString &text);
    int shownValueCount() const { return shown().size(); }

private:
    LazyOrder &shown() const { return m_narrowed ? *m_narrowed : m_order; }
    int valueAt(int row) const; // -1 for "(Tümü)"
    QString shownText(int value) const;
    LazyOrder orderOf(std::vector<int> values) const;
    void setChecked(int value, bool checked);
    Qt::CheckState allState() const;

    std::unique_ptr<FilterValues> m_values;
    QLocale m_locale;
    mutable LazyOrder m_order; // every value
    mutable std::unique_ptr<LazyOrder> m_narrowed; // the values the search text leaves
    QString m_search; // upper case
    std::vector<QString> m_upperTexts; // filled on the first search
    std::vector<quint8> m_checked;
    int m_checkedCount = 0;
};
