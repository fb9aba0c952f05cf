#pragma once

#include <QIcon>
#include <QString>

// The values a header filter list offers, made when the list shows them: a long list opens
// without a string per value.
class FilterValues
{
public:
    virtual ~FilterValues() = default;

    virtual int count() const = 0;
    virtual QString key(int value) const = 0; // the display text the filter compares
    virtual QString label(int value) const = 0; // what the list shows
    virtual QIcon icon(int value) const = 0;
    // The list's order: strict and total.
    virtual bool less(int left, int right) const = 0;
    // Values numbered in the list's order already.
    virtual bool numberedInOrder() const = 0;
};
