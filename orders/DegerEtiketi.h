#pragma once

#include <QLabel>

// A figure the user reads beside its caption (a total, an order's status). Assistive
// technology gets the caption as the name and the figure as the description, kept up to date
// with every change. The text is plain: an ampersand shows as itself.
class DegerEtiketi : public QLabel
{
    Q_OBJECT
public:
    DegerEtiketi(const QString &baslik, QWidget *parent = nullptr);

    void setDeger(const QString &deger);
    QString deger() const { return text(); }
};
