#pragma once

#include <QDoubleSpinBox>

// The quantity of a basket line: a whole number from 1 to 10000 for a new line, typed and stepped
// as in a whole-number spin box. A line already in the basket may hold more (the quick order
// stores "1,5", the server takes up to 1,000,000); sigdir widens the decimals and the range to
// show such a quantity exactly, so confirming sends back what the line has.
class MiktarKutusu : public QDoubleSpinBox
{
public:
    explicit MiktarKutusu(QWidget *parent = nullptr);

    // Makes room for `miktar`, keeping what the box already takes; the value is left alone. A
    // quantity that is not above zero is not a line's and widens nothing.
    void sigdir(double miktar);

    QValidator::State validate(QString &metin, int &konum) const override;
};
