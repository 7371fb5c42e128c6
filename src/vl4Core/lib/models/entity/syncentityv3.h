#pragma once

// How to declare a synchronised record:
//
//     #include "models/entity/syncentityv3.h"
//
//     class Order : public SyncEntityV3
//     {
//         Q_GADGET
//         ENTITY_REFLECTION
//         ENTITY_PROPERTY(int, id, setId)                               // bit 0, 0 is written as NULL
//         ENTITY_PROPERTY(QString, table_uuid, setTableUuid)            // bit 1
//         ENTITY_PROPERTY(QDateTime, closed_at, setClosedAt)            // bit 2
//         ENTITY_PROPERTY_UNSTORED(int, number_guests, setNumberGuests) // bit 3, 0 is written as 0
//     public:
//         QString tableName() const override { return QStringLiteral("order"); }
//     };
//
// - Q_GADGET must stand in the class itself (the build looks for it), ENTITY_REFLECTION right after it.
// - Each ENTITY_PROPERTY line declares, in this order: the reflected property (its name is the column
//   and the JSON key, its position from 0 is its bit in changed_mask), a private member m_<name>, the
//   getter <name>() and the given setter, which stores the value and sets the bit even when the value
//   is unchanged. Types: int, uint, qint64, double, bool, QString, QDateTime.
// - ENTITY_PROPERTY_UNSTORED declares the property with `stored` off: 0 is written as 0, not NULL
//   (amounts, prices, counters, numbers given by other systems).
// - A default other than 0/false/empty/unset is assigned to m_<name> in the record's constructor
//   (that sets no bit).
// - A record whose identity is its own `uuid` declares ENTITY_PROPERTY(QString, uuid, setUuid); that
//   property then stands for the base uuid everywhere (columns list "uuid" twice).
// - The macros leave the class in `private:` access; write `public:` before the record's own members.
// - The property list with types and the `stored` attribute is readable at run time through
//   staticMetaObject / entityMetaObject() (QMetaProperty::isStored()).

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaProperty>
#include <QSet>
#include <QStringList>

#include <type_traits>

#define ENTITY_REFLECTION                                                                              \
public:                                                                                                \
    const QMetaObject *entityMetaObject() const override { return &staticMetaObject; }                 \
                                                                                                       \
protected:                                                                                             \
    const void *entityGadget() const override { return this; }                                         \
    void *entityGadget() override { return this; }                                                     \
    const void *entityDefaults() const override                                                        \
    {                                                                                                  \
        static const std::remove_cvref_t<decltype(*this)> defaults;                                    \
        return &defaults;                                                                              \
    }                                                                                                  \
                                                                                                       \
private:

#define ENTITY_PROPERTY_IMPL(Type, name, setter, storedFlag)                                           \
    Q_PROPERTY(Type name MEMBER m_##name STORED storedFlag)                                            \
public:                                                                                                \
    Type name() const { return m_##name; }                                                             \
    void setter(const Type &value)                                                                     \
    {                                                                                                  \
        static const int bit = SyncEntityV3::propertyBit(staticMetaObject, #name);                    \
        m_##name = value;                                                                              \
        markChanged(bit);                                                                              \
    }                                                                                                  \
                                                                                                       \
private:                                                                                               \
    Type m_##name{};

#define ENTITY_PROPERTY(Type, name, setter) ENTITY_PROPERTY_IMPL(Type, name, setter, true)
#define ENTITY_PROPERTY_UNSTORED(Type, name, setter) ENTITY_PROPERTY_IMPL(Type, name, setter, false)

// The base of the synchronised records: a mask of the properties set since construction, the
// identity and the two times, and the mapping of the record's reflected properties to SQL and JSON.
// Value rules: empty text and unset date-times are NULL/null; an integer 0 is NULL/null unless the
// property is declared unstored; flags are 1/0 and true/false; date-times are ISO-8601 text with
// milliseconds; doubles are written in their shortest exact form. Readers accept ISO text and
// seconds since the epoch for date-times.
class SyncEntityV3 : public BaseEntity
{
    Q_GADGET
public:
    SyncEntityV3();
    SyncEntityV3(const SyncEntityV3 &other);
    SyncEntityV3 &operator=(const SyncEntityV3 &other);
    ~SyncEntityV3() override;

    void fromSqlQuery(const QSqlQuery &query) override;
    // While one lives on a thread, the rows of the query's current execution, read there in order
    // from the first, find their columns once: on the first row, instead of on every row. For reading
    // a statement's records as it steps, without a detached copy of its values.
    class SteppedRows
    {
    public:
        explicit SteppedRows(const QSqlQuery &query);
        ~SteppedRows();
        SteppedRows(const SteppedRows &) = delete;
        SteppedRows &operator=(const SteppedRows &) = delete;

    private:
        const void *m_previous;
    };
    // True when the record's uuid is not empty.
    bool isValid() const override;

    // The property names in order, then "uuid", "created_at", "updated_at".
    virtual QStringList columns() const;
    // "(v1,v2,...)" matching columns(): the uuid is always quoted, the two times are quoted ISO text
    // ('' when unset).
    virtual QString sqlValues() const;
    virtual QJsonObject toJson() const;
    // Fills the properties whose keys are present; changed_mask is not touched.
    virtual void fromJson(const QJsonObject &object);
    // As toJson, but only the properties whose bit is set, plus uuid and the two times.
    virtual QJsonObject toChangedJson() const;

    quint64 changed_mask() const { return m_changed_mask; }
    // Takes the other record's texts in place of its own equal ones, so that the two hold each
    // once; what the record reads and its mask of changes stay as they are. A record of another
    // class gives nothing.
    void shareEqualTexts(const SyncEntityV3 &other);
    // The same with the texts of `pool` for the text properties of these local indexes (from
    // textProperties()); a text the pool lacks goes into it.
    void shareRepeatedTexts(QSet<QString> &pool, const QList<int> &properties);
    // The local indexes of the named text properties of a record class, for shareRepeatedTexts.
    static QList<int> textProperties(const QMetaObject &metaObject, std::initializer_list<const char *> names);

    // The record's identity: its own `uuid` property where it declares one, else the base field.
    QString uuid() const;
    void setUuid(const QString &uuid);
    QDateTime created_at() const { return m_created_at; }
    void setCreatedAt(const QDateTime &createdAt) { m_created_at = createdAt; }
    QDateTime updated_at() const { return m_updated_at; }
    void setUpdatedAt(const QDateTime &updatedAt) { m_updated_at = updatedAt; }

    // The record's own reflected property list (its class's staticMetaObject).
    virtual const QMetaObject *entityMetaObject() const = 0;
    // Copies the value of the own property at `local` (its position in that list from 0) into `into`,
    // a value of the property's own type: a read that builds no QVariant, for comparisons of many
    // records.
    void readOwnProperty(int local, void *into) const;

    // The bit of a property: its position in the record's own property list.
    static int propertyBit(const QMetaObject &metaObject, const char *name);

protected:
    virtual const void *entityGadget() const = 0;
    virtual void *entityGadget() = 0;
    // A default-constructed record of the same class: the values that a NULL column or a JSON null
    // stands for.
    virtual const void *entityDefaults() const = 0;
    void markChanged(int bit);
    // Writes the own property at `local` from `from`, a value of the property's own type, as writing
    // a variant of that type would, without the variant.
    void writeOwnProperty(int local, const void *from);
    // Puts an equal text in place of the one a text property holds, as no change of the record.
    void replaceText(int local, const QString &equal);

private:
    int ownUuidIndex() const;
    // Writes an integer read from a row into the own property at `local` of an integer, flag or
    // floating type as converting the variant would; false for a property of another type.
    bool writeInteger(int local, int typeId, qlonglong value);
    void writeRecordUuid(const QString &uuid);
    QJsonObject jsonOf(bool changedOnly) const;

    quint64 m_changed_mask = 0;
    QString m_uuid;
    QDateTime m_created_at;
    QDateTime m_updated_at;
};
