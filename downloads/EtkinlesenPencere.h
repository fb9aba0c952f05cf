#pragma once

#include <QDialog>

// A download window that starts its work when it is first activated. Some window systems never
// report activation for a window without focus, so the first show counts as an activation too;
// the window itself decides what a later activation does.
class EtkinlesenPencere : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    virtual void FormActivate() = 0;

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
};
