/*
 * Builds the popup value list for one column's filter: a search line above a checkable list backed
 * by a FilterValueModel, with Tamam and İptal buttons. Typing narrows the model and puts the
 * current row back on row 0. Tamam, Enter and Return go through apply, which emits applied and
 * then closes. İptal and Esc only close, leaving the filter unchanged. The popup is deleted when
 * it closes, so anything holding it must expect the pointer to go away.
 */
#include "widgets/FilterPopup.h"

#include "widgets/FilterValueModel.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

FilterPopup::FilterPopup(const QString &columnCaption, std::unique_ptr<FilterValues> values, const QSet<QString> &accepted,
                         bool filtered, QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(tr("%1 filtresi").arg(columnCaption));
    m_model = new FilterValueModel(std::move(values), accepted, filtered, locale(), this);

    auto *searchLabel = new QLabel(tr("&Ara:"), this);
    m_search = new QLineEdit(this);
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(tr("%1 değerlerinde ara").arg(columnCaption));
    searchLabel->setBuddy(m_search);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);

    m_list = new QListView(this);
    m_list->setAccessibleName(tr("%1 değerleri").arg(columnCaption));
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setModel(m_model);
    // Row 0 is "(Tümü)", so the list starts on it.
    m_list->setCurrentIndex(m_model->index(0, 0));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("Tamam"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("İptal"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(searchRow);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(260, 320);
    setTabOrder(m_search, m_list);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model->narrow(text);
        m_list->setCurrentIndex(m_model->index(0, 0));
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &FilterPopup::apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    // Focus given to the popup goes to the list, so the arrow keys and space work on the values at
    // once.
    setFocusProxy(m_list);
}

int FilterPopup::valueCount() const
{
    return m_model->valueCount();
}

QStringList FilterPopup::values() const
{
    return m_model->keys();
}

void FilterPopup::setValueChecked(const QString &key, bool checked)
{
    m_model->setKeyChecked(key, checked);
}

QSet<QString> FilterPopup::checkedKeys() const
{
    return m_model->checkedKeys();
}

bool FilterPopup::allChecked() const
{
    return m_model->allChecked();
}

void FilterPopup::apply()
{
    // With every value ticked, the keys are dropped and `all` is set, so the column's filter is
    // removed rather than kept as a full list.
    const bool all = allChecked();
    Q_EMIT applied(all ? QSet<QString>() : checkedKeys(), all);
    close();
}

void FilterPopup::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        apply();
        return;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Down:
        // From the search line down into the values it left, the first one focused.
        if (m_search->hasFocus()) {
            m_list->setFocus();
            // Row 1 is the first value after "(Tümü)". When the search leaves no values, only row
            // 0 exists and it is taken instead.
            m_list->setCurrentIndex(m_model->index(m_model->rowCount() > 1 ? 1 : 0, 0));
            return;
        }
        break;
    default:
        break;
    }
    // Other keys, and Down while the list already has focus, go to the frame's own handling.
    QFrame::keyPressEvent(event);
}
