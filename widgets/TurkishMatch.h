#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Text comparison for finding things by part of their Turkish name, whatever the case.
namespace turkish {

// Upper case by Turkish rules ("i" -> "İ", "ı" -> "I", so "i" and "ı" stay different letters),
// with the marks of ç ğ ö ş ü â î û dropped (a user without a Turkish keyboard still finds
// "Çıkış" by typing "çıkış" or "CIKIS") and runs of white space made one blank.
QString fold(QStringView text);

// A typed query: every blank-separated word of it must occur in a name.
class Matcher
{
public:
    explicit Matcher(const QString &query);

    bool isEmpty() const { return m_words.isEmpty(); }
    // -1 when `name` does not match. Otherwise a rank, lower for a better match: a word found at
    // the start of the name beats one found at the start of a later word, which beats one found
    // inside a word.
    int rank(const QString &name) const;

private:
    QStringList m_words; // folded
};

} // namespace turkish
