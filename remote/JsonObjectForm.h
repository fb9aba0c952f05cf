/*
 * Writes and reads the JSON object form of transfer records. The Writer walks a record through its
 * visitFields and numbers each distinct object by address from 1; a later occurrence of the same
 * object becomes a reference. The Reader registers each object by id, with its C++ type, before
 * reading its fields, and resolves references only to objects of the expected type. Field kinds
 * are handled by overloads, so a field of any other type does not compile. toJsonObjectForm and
 * fromJsonObjectForm each use a fresh Writer or Reader, so numbering starts at 1 for every
 * document.
 */
#pragma once

#include "DSException.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <typeinfo>
#include <type_traits>

// A date field of a transfer record: days since 30 December 1899, time as fraction.
struct DayCount
{
    // A value of 1.5 means 31 December 1899 at noon.
    double days = 0;
    bool operator==(const DayCount &) const = default;
};

// The JSON object form of transfer records: {"type","id","fields"} with the fields in
// declaration order, a repeated object as {"type","ref"}, a missing object as null.
// Records describe their fields through a static visitFields(self, visitor).
namespace JsonObjectForm {

void appendString(QByteArray &out, const QString &s);
void appendNumber(QByteArray &out, double v);
// Always throws DSException with class EJSONException.
[[noreturn]] void malformed(const QString &what);

class Writer
{
public:
    template<class R>
    QByteArray write(const R &record)
    {
        writeObject(record);
        return std::move(m_out);
    }

private:
    template<class R>
    void writeObject(const R &record)
    {
        // Identity is the address, not the contents. Two equal but separate records are both
        // written in full. The same object reached twice, for example one shared_ptr that appears
        // twice in a list, is written the second time as {"type":…,"ref":n}.
        const void *identity = &record;
        if (const auto it = m_ids.constFind(identity); it != m_ids.constEnd()) {
            m_out += "{\"type\":";
            appendString(m_out, QLatin1String(R::typeName));
            m_out += ",\"ref\":" + QByteArray::number(*it) + '}';
            return;
        }
        const int id = m_nextId++;
        // The id is registered before the fields are written. An object reached again through its
        // own fields is written as a reference instead of recursing without end.
        m_ids.insert(identity, id);
        m_out += "{\"type\":";
        appendString(m_out, QLatin1String(R::typeName));
        m_out += ",\"id\":" + QByteArray::number(id) + ",\"fields\":{";
        bool first = true;
        // Fields come out in visitFields order, with a comma before each field but the first.
        R::visitFields(record, [&](const char *name, const auto &field) {
            if (!first)
                m_out += ',';
            first = false;
            appendString(m_out, QLatin1String(name));
            m_out += ':';
            writeField(field);
        });
        m_out += "}}";
    }

    void writeField(const QString &v) { appendString(m_out, v); }
    void writeField(int v) { m_out += QByteArray::number(v); }
    void writeField(double v) { appendNumber(m_out, v); }
    void writeField(bool v) { m_out += v ? "true" : "false"; }
    // A date is written as its bare day count, with the same number rules as a double.
    void writeField(const DayCount &v) { appendNumber(m_out, v.days); }
    template<class T>
    void writeField(const QList<std::shared_ptr<T>> &items)
    {
        m_out += '[';
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i)
                m_out += ',';
            // A null pointer in a list is written as null, which the Reader turns back into a null
            // pointer.
            if (items.at(i))
                writeObject(*items.at(i));
            else
                m_out += "null";
        }
        m_out += ']';
    }

    QByteArray m_out;
    int m_nextId = 1;
    QHash<const void *, int> m_ids;
};

class Reader
{
public:
    template<class R>
    std::shared_ptr<R> readObject(const QJsonValue &value)
    {
        // A JSON null gives no object; any value that is not null must be an object.
        if (value.isNull())
            return nullptr;
        if (!value.isObject())
            malformed(QStringLiteral("an object is expected"));
        const QJsonObject obj = value.toObject();
        const QString type = obj.value(QLatin1String("type")).toString();
        // The type name is checked before "ref" or "id" is looked at. A reference that carries the
        // wrong class name fails here, even when its number is known.
        if (type != QLatin1String(R::typeName))
            malformed(QStringLiteral("class \"%1\" where %2 is expected").arg(type, QLatin1String(R::typeName)));
        if (obj.contains(QLatin1String("ref"))) {
            const auto it = m_objects.constFind(objectNumber(obj.value(QLatin1String("ref")), "ref"));
            if (it == m_objects.constEnd())
                malformed(QStringLiteral("reference to an unknown object"));
            // The cast below is sound only for an object that was read as this very class.
            if (*it->type != typeid(R))
                malformed(QStringLiteral("reference to an object of class \"%1\" where %2 is expected")
                              .arg(QLatin1String(it->typeName), QLatin1String(R::typeName)));
            return std::static_pointer_cast<R>(it->object);
        }
        const QJsonValue id = obj.value(QLatin1String("id"));
        const QJsonValue fields = obj.value(QLatin1String("fields"));
        // An object with neither "ref" nor both "id" and an object-valued "fields" is rejected.
        if (id.isUndefined() || !fields.isObject())
            malformed(QStringLiteral("\"id\" and \"fields\" are required"));
        const int number = objectNumber(id, "id");
        // Ids are unique across the whole document read by this Reader, not only among objects of
        // one class.
        if (m_objects.contains(number))
            malformed(QStringLiteral("object id %1 used twice").arg(number));
        auto record = std::make_shared<R>();
        // The object is registered before its fields are read, so a reference to it from inside
        // its own fields, as the Writer makes for a cycle, resolves.
        m_objects.insert(number, {R::typeName, &typeid(R), record});
        const QJsonObject members = fields.toObject();
        R::visitFields(*record, [&](const char *name, auto &field) {
            const QJsonValue v = members.value(QLatin1String(name));
            // A field absent from "fields" keeps the value the new record was constructed with.
            if (!v.isUndefined())
                readField(name, v, field);
        });
        return record;
    }

private:
    static void expect(bool ok, const char *name, const char *kind)
    {
        if (!ok)
            malformed(QStringLiteral("field %1 must be %2").arg(QLatin1String(name), QLatin1String(kind)));
    }
    void readField(const char *name, const QJsonValue &v, QString &f)
    {
        // A JSON null is accepted for a string and reads as an empty string.
        expect(v.isString() || v.isNull(), name, "a string");
        f = v.toString();
    }
    void readField(const char *name, const QJsonValue &v, int &f)
    {
        const std::optional<int> n = wholeNumber(v);
        expect(n.has_value(), name, "a whole number in the 32-bit range");
        f = *n;
    }
    void readField(const char *name, const QJsonValue &v, double &f)
    {
        // Qt reports every JSON number as a double, so 3 is accepted here as well as 3.5.
        expect(v.isDouble(), name, "a number");
        f = v.toDouble();
    }
    void readField(const char *name, const QJsonValue &v, bool &f)
    {
        expect(v.isBool(), name, "true or false");
        f = v.toBool();
    }
    void readField(const char *name, const QJsonValue &v, DayCount &f)
    {
        expect(v.isDouble(), name, "a number");
        f.days = v.toDouble();
    }
    template<class T>
    void readField(const char *name, const QJsonValue &v, QList<std::shared_ptr<T>> &f)
    {
        // A null array reads as an empty list, because toArray of a non-array is empty. The list
        // is cleared first, so no earlier items remain.
        expect(v.isArray() || v.isNull(), name, "an array");
        f.clear();
        for (const QJsonValue item : v.toArray())
            f.append(readObject<T>(item));
    }

    // A number that an int holds exactly; a fraction or a number out of range is no such
    // number (QJsonValue::toInt would give 0 for it).
    static std::optional<int> wholeNumber(const QJsonValue &v)
    {
        if (!v.isDouble())
            return std::nullopt;
        const double d = v.toDouble();
        // The negated range test also rejects NaN, since every comparison with it is false. 3.0
        // gives 3, while 2.5 and 2147483648.0 give nothing.
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || d != std::trunc(d))
            return std::nullopt;
        return int(d);
    }
    static int objectNumber(const QJsonValue &v, const char *member)
    {
        const std::optional<int> n = wholeNumber(v);
        if (!n)
            malformed(QStringLiteral("\"%1\" must be a whole number in the 32-bit range").arg(QLatin1String(member)));
        return *n;
    }

    struct ReadObject
    {
        const char *typeName; // the class the object was created as, on the wire and in C++
        const std::type_info *type;
        std::shared_ptr<void> object;
    };
    // Objects are keyed by their wire id; a shared_ptr<void> keeps each one alive and lets one map
    // hold every class.
    QHash<int, ReadObject> m_objects;
};

QJsonValue parse(const QByteArray &json);

} // namespace JsonObjectForm

template<class R>
QByteArray toJsonObjectForm(const R &record)
{
    return JsonObjectForm::Writer().write(record);
}

// Empty text or JSON null gives no object; anything malformed raises DSException.
template<class R>
std::shared_ptr<R> fromJsonObjectForm(const QByteArray &json)
{
    // Empty text gives no object before any parsing. The text "null" is turned by parse into a
    // JSON null, which readObject also maps to no object.
    if (json.isEmpty())
        return nullptr;
    return JsonObjectForm::Reader().readObject<R>(JsonObjectForm::parse(json));
}
