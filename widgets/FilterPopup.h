#pragma once

#include <QFrame>
#include <QSet>
#include <QString>

#include <memory>

class FilterValueModel;
class FilterValues;
class QLineEdit;
class QListView;

// The value list under a header's filter button: "(Tümü)" and one tick per value, a search
// line to narrow a long list, "Tamam" applies, "İptal" or Esc leaves the filter as it was.
// The list makes its rows as they come into view, so 100,000 values open at once.
class FilterPopup : public QFrame
{
    Q_OBJECT
public:
    // `accepted` is used only when `filtered`; otherwise every value is ticked.
    FilterPopup(const QString &columnCaption, std::unique_ptr<FilterValues> values, const QSet<QString> &accepted,
                bool filtered, QWidget *parent = nullptr);

    QListView *list() const { return m_list; }
    FilterValueModel *valueModel() const { return m_model; } // row 0 is "(Tümü)"
    QLineEdit *searchEdit() const { return m_search; }
    int valueCount() const;
    QStringList values() const; // keys in list order
    void setValueChecked(const QString &key, bool checked);
    QSet<QString> checkedKeys() const;
    bool allChecked() const;

    // Applies as "Tamam" does.
    void apply();

Q_SIGNALS:
    // `all`: every value ticked, so the column's filter goes away (and `keys` is left empty).
    void applied(const QSet<QString> &keys, bool all);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    FilterValueModel *m_model = nullptr;
    QListView *m_list = nullptr;
    QLineEdit *m_search = nullptr;
};
