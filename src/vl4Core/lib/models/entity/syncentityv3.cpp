#include "models/entity/syncentityv3.h"

#include "models/entity/entityjson.h"

#include "shared/datetimeutils.h"
#include "shared/sql/detachedsqlresult.h"
#include "shared/sql/sqlvalues.h"

#include <QJsonValue>
#include <QSqlQuery>
#include <QSqlRecord>

#include <array>

namespace {

enum class ValueKind { Integer, Flag, Text, DateTime, Other };

ValueKind kindOf(const QMetaProperty &property)
{
    switch (property.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return ValueKind::Integer;
    case QMetaType::Bool:
        return ValueKind::Flag;
    case QMetaType::QString:
        return ValueKind::Text;
    case QMetaType::QDateTime:
        return ValueKind::DateTime;
    default:
        return ValueKind::Other;
    }
}

bool isUnsigned(const QMetaProperty &property)
{
    const int type = property.typeId();
    return type == QMetaType::UInt || type == QMetaType::ULong || type == QMetaType::ULongLong
        || type == QMetaType::UShort;
}

QString integerText(const QMetaProperty &property, const QVariant &value)
{
    return isUnsigned(property) ? QString::number(value.toULongLong()) : QString::number(value.toLongLong());
}

QJsonValue integerJson(const QMetaProperty &property, const QVariant &value)
{
    if (isUnsigned(property))
        return QJsonValue(qint64(value.toULongLong()));
    return QJsonValue(value.toLongLong());
}

bool isZero(const QVariant &value)
{
    return value.toLongLong() == 0 && value.toULongLong() == 0;
}

QString sqlForm(const QMetaProperty &property, const QVariant &value)
{
    switch (kindOf(property)) {
    case ValueKind::Text:
        return sqlQuoteOrNull(value.toString());
    case ValueKind::Integer:
        if (isZero(value))
            return property.isStored() ? QStringLiteral("NULL") : QStringLiteral("0");
        return integerText(property, value);
    case ValueKind::Flag:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ValueKind::DateTime: {
        const QDateTime dateTime = value.toDateTime();
        return dateTime.isValid() ? sqlTextLiteral(dateTimeToIsoText(dateTime)) : QStringLiteral("NULL");
    }
    case ValueKind::Other:
        break;
    }
    return value.toString();
}

QJsonValue jsonForm(const QMetaProperty &property, const QVariant &value)
{
    switch (kindOf(property)) {
    case ValueKind::Text:
        return jsonStringOrNull(value.toString());
    case ValueKind::Integer:
        if (isZero(value))
            return property.isStored() ? QJsonValue(QJsonValue::Null) : QJsonValue(0);
        return integerJson(property, value);
    case ValueKind::Flag:
        return value.toBool();
    case ValueKind::DateTime: {
        const QDateTime dateTime = value.toDateTime();
        return dateTime.isValid() ? QJsonValue(dateTimeToIsoText(dateTime)) : QJsonValue(QJsonValue::Null);
    }
    case ValueKind::Other:
        break;
    }
    return QJsonValue::fromVariant(value);
}

// The text of a JSON value as the date rule reads it: a whole number stays a whole number. A number
// past the 64-bit range is written as the number it is: cast, it would be undefined.
QString jsonText(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        constexpr double bound = 9223372036854775808.0; // 2^63
        if (number >= -bound && number < bound && number == double(qint64(number)))
            return QString::number(qint64(number));
    }
    return value.toVariant().toString();
}

// Writes a value read from a row or a JSON object. NULL (and JSON null) is the absence of a value,
// written as the record's own default (a menu position's discount cap stays 100 %, not 0), so that a
// cleared field travels as a cleared field. A value that cannot be converted to the property's type
// leaves the property as it was. `absent()` answers that default.
template<typename Absent>
void assign(const QMetaProperty &property, void *gadget, const QVariant &value, const QString &dateText,
            const Absent &absent)
{
    if (kindOf(property) == ValueKind::DateTime) {
        property.writeOnGadget(gadget, parseDateTime(dateText));
        return;
    }
    if (value.isNull() || value.typeId() == QMetaType::Nullptr) {
        property.writeOnGadget(gadget, absent());
        return;
    }
    property.writeOnGadget(gadget, value);
}

// The text a read value is parsed from as a date-time; other kinds never use it.
QString dateTextOf(const QMetaProperty &property, const QVariant &value)
{
    return kindOf(property) == ValueKind::DateTime ? value.toString() : QString();
}

// Where each property of a record's class, its uuid and its two times stand in the rows of one
// statement (-1 where the statement lacks the column), found once for all of its rows.
struct ColumnPlan
{
    const QMetaObject *metaObject = nullptr;
    // The names of the statement's columns in their order.
    QStringList columns;
    QList<int> properties;
    // What a NULL column stands for, per property: the value of the class's default record.
    QVariantList defaults;
    int uuid = -1;
    int createdAt = -1;
    int updatedAt = -1;
    // The detached result whose rows the plan serves (0: none): its further rows are the same columns,
    // so their names need no second look.
    quint64 result = 0;
    // The same for a result read as it steps, under SteppedRows: the plan was found on the first row
    // of the execution being read, and serves its further rows.
    const QSqlResult *stepped = nullptr;
};

// The result whose rows a SteppedRows of this thread reads now, if any.
thread_local const void *t_steppedResult = nullptr;

// Whether the row's columns are the plan's: the same names in the same order. Only the names are
// compared: a row's record carries its values too, which differ from row to row.
bool sameColumns(const ColumnPlan &plan, const QSqlRecord &row)
{
    if (plan.columns.size() != row.count())
        return false;
    for (int i = 0; i < row.count(); ++i)
        if (row.fieldName(i) != plan.columns.at(i))
            return false;
    return true;
}

// The plan of the statement whose row the query stands on. A list of many rows would otherwise
// search every property's name among the columns again in every row. The last few plans of this
// thread are kept; a plan serves a row whose columns are the same names in the same order, and every
// further row of a detached result it served once, or of the stepped execution whose first row it
// served.
const ColumnPlan &planOf(const QMetaObject *metaObject, const void *defaults, const QSqlQuery &query)
{
    thread_local std::array<ColumnPlan, 4> plans;
    thread_local std::size_t next = 0;
    const auto *detached = dynamic_cast<const DetachedSqlResult *>(query.result());
    const quint64 serial = detached ? detached->serial() : 0;
    // A stepped result's columns are looked up again on the first row of each of its executions: the
    // same result runs other statements, and a result gone may leave its address to a new one.
    const QSqlResult *stepped = !detached && query.result() == t_steppedResult ? query.result() : nullptr;
    if (serial != 0 || (stepped && query.at() > 0))
        for (const ColumnPlan &plan : plans)
            if (plan.metaObject == metaObject && (serial != 0 ? plan.result == serial : plan.stepped == stepped))
                return plan;
    // A detached result's own columns come without copying the row's values into a record.
    const QSqlRecord row = detached ? detached->columns() : query.record();
    if (stepped) {
        for (ColumnPlan &plan : plans)
            if (plan.stepped == stepped)
                plan.stepped = nullptr;
    }
    for (ColumnPlan &plan : plans) {
        if (plan.metaObject == metaObject && sameColumns(plan, row)) {
            plan.result = serial;
            plan.stepped = stepped;
            return plan;
        }
    }
    ColumnPlan &plan = plans[next];
    next = (next + 1) % plans.size();
    plan.metaObject = metaObject;
    plan.result = serial;
    plan.stepped = stepped;
    plan.columns.clear();
    for (int i = 0; i < row.count(); ++i)
        plan.columns.append(row.fieldName(i));
    plan.properties.clear();
    plan.defaults.clear();
    for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i) {
        const QMetaProperty property = metaObject->property(i);
        plan.properties.append(row.indexOf(QLatin1String(property.name())));
        plan.defaults.append(property.readOnGadget(defaults));
    }
    plan.uuid = row.indexOf(QLatin1String("uuid"));
    plan.createdAt = row.indexOf(QLatin1String("created_at"));
    plan.updatedAt = row.indexOf(QLatin1String("updated_at"));
    return plan;
}

} // namespace

QJsonValue entityJsonForm(const QMetaProperty &property, const QVariant &value)
{
    return jsonForm(property, value);
}

SyncEntityV3::SyncEntityV3() = default;
SyncEntityV3::SyncEntityV3(const SyncEntityV3 &other) = default;
SyncEntityV3 &SyncEntityV3::operator=(const SyncEntityV3 &other) = default;
SyncEntityV3::~SyncEntityV3() = default;

int SyncEntityV3::propertyBit(const QMetaObject &metaObject, const char *name)
{
    const int index = metaObject.indexOfProperty(name);
    return index < 0 ? -1 : index - metaObject.propertyOffset();
}

void SyncEntityV3::markChanged(int bit)
{
    if (bit >= 0 && bit < 64)
        m_changed_mask |= quint64(1) << bit;
}

int SyncEntityV3::ownUuidIndex() const
{
    // Asked for every uuid read; the answer of the last class asked on this thread is kept.
    thread_local const QMetaObject *lastClass = nullptr;
    thread_local int lastIndex = -1;
    const QMetaObject *metaObject = entityMetaObject();
    if (metaObject != lastClass) {
        const int index = metaObject->indexOfProperty("uuid");
        lastIndex = index >= metaObject->propertyOffset() ? index : -1;
        lastClass = metaObject;
    }
    return lastIndex;
}

QString SyncEntityV3::uuid() const
{
    const int index = ownUuidIndex();
    if (index < 0)
        return m_uuid;
    return entityMetaObject()->property(index).readOnGadget(entityGadget()).toString();
}

void SyncEntityV3::setUuid(const QString &uuid)
{
    const int index = ownUuidIndex();
    if (index < 0) {
        m_uuid = uuid;
        return;
    }
    // The record's own uuid is one of its properties: setting it counts as a change.
    writeRecordUuid(uuid);
    markChanged(index - entityMetaObject()->propertyOffset());
}

void SyncEntityV3::writeRecordUuid(const QString &uuid)
{
    const int index = ownUuidIndex();
    if (index < 0)
        m_uuid = uuid;
    else
        entityMetaObject()->property(index).writeOnGadget(entityGadget(), uuid);
}

bool SyncEntityV3::isValid() const
{
    return !uuid().isEmpty();
}

QStringList SyncEntityV3::columns() const
{
    const QMetaObject *metaObject = entityMetaObject();
    QStringList names;
    names.reserve(metaObject->propertyCount() - metaObject->propertyOffset() + 3);
    for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i)
        names.append(QString::fromLatin1(metaObject->property(i).name()));
    names << QStringLiteral("uuid") << QStringLiteral("created_at") << QStringLiteral("updated_at");
    return names;
}

QString SyncEntityV3::sqlValues() const
{
    const QMetaObject *metaObject = entityMetaObject();
    const void *gadget = entityGadget();
    QStringList values;
    values.reserve(metaObject->propertyCount() - metaObject->propertyOffset() + 3);
    for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i) {
        const QMetaProperty property = metaObject->property(i);
        values.append(sqlForm(property, property.readOnGadget(gadget)));
    }
    values << sqlTextLiteral(uuid()) << sqlTextLiteral(dateTimeToIsoText(m_created_at))
           << sqlTextLiteral(dateTimeToIsoText(m_updated_at));
    return QStringLiteral("(%1)").arg(values.join(u','));
}

QJsonObject SyncEntityV3::jsonOf(bool changedOnly) const
{
    const QMetaObject *metaObject = entityMetaObject();
    const void *gadget = entityGadget();
    QJsonObject object;
    for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i) {
        const int bit = i - metaObject->propertyOffset();
        if (changedOnly && (bit >= 64 || !(m_changed_mask & (quint64(1) << bit))))
            continue;
        const QMetaProperty property = metaObject->property(i);
        object.insert(QString::fromLatin1(property.name()), jsonForm(property, property.readOnGadget(gadget)));
    }
    object.insert(QStringLiteral("uuid"), uuid());
    object.insert(QStringLiteral("created_at"), dateTimeToIsoText(m_created_at));
    object.insert(QStringLiteral("updated_at"), dateTimeToIsoText(m_updated_at));
    return object;
}

QJsonObject SyncEntityV3::toJson() const
{
    return jsonOf(false);
}

QJsonObject SyncEntityV3::toChangedJson() const
{
    return jsonOf(true);
}

void SyncEntityV3::fromJson(const QJsonObject &object)
{
    const QMetaObject *metaObject = entityMetaObject();
    void *gadget = entityGadget();
    for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i) {
        const QMetaProperty property = metaObject->property(i);
        const auto it = object.constFind(QLatin1String(property.name()));
        if (it == object.constEnd())
            continue;
        const QJsonValue value = it.value();
        assign(property, gadget, value.toVariant(), jsonText(value),
               [&property, this] { return property.readOnGadget(entityDefaults()); });
    }
    if (const auto it = object.constFind(QLatin1String("uuid")); it != object.constEnd())
        writeRecordUuid(it.value().toString());
    if (const auto it = object.constFind(QLatin1String("created_at")); it != object.constEnd())
        m_created_at = parseDateTime(jsonText(it.value()));
    if (const auto it = object.constFind(QLatin1String("updated_at")); it != object.constEnd())
        m_updated_at = parseDateTime(jsonText(it.value()));
}

// Both go through the class's own static meta-call, as QMetaProperty's reads and writes on a gadget
// do, with the value itself instead of a variant around it.
void SyncEntityV3::shareEqualTexts(const SyncEntityV3 &other)
{
    const QMetaObject *metaObject = entityMetaObject();
    if (other.entityMetaObject() != metaObject)
        return;
    const int offset = metaObject->propertyOffset();
    for (int i = offset; i < metaObject->propertyCount(); ++i) {
        if (metaObject->property(i).metaType().id() != QMetaType::QString)
            continue;
        QString own;
        readOwnProperty(i - offset, &own);
        if (own.isEmpty())
            continue;
        QString held;
        other.readOwnProperty(i - offset, &held);
        if (own == held)
            replaceText(i - offset, held);
    }
    if (!m_uuid.isEmpty() && m_uuid == other.m_uuid)
        m_uuid = other.m_uuid;
}

void SyncEntityV3::shareRepeatedTexts(QSet<QString> &pool, const QList<int> &properties)
{
    for (int local : properties) {
        QString own;
        readOwnProperty(local, &own);
        if (own.isEmpty())
            continue;
        const QString pooled = *pool.insert(own);
        if (pooled.constData() != own.constData())
            replaceText(local, pooled);
    }
}

QList<int> SyncEntityV3::textProperties(const QMetaObject &metaObject, std::initializer_list<const char *> names)
{
    QList<int> properties;
    for (const char *name : names) {
        const int index = metaObject.indexOfProperty(name);
        if (index >= metaObject.propertyOffset() && metaObject.property(index).metaType().id() == QMetaType::QString)
            properties.append(index - metaObject.propertyOffset());
    }
    return properties;
}

void SyncEntityV3::replaceText(int local, const QString &equal)
{
    // A member property is written only when the value differs from the one it holds.
    const QString none;
    writeOwnProperty(local, &none);
    writeOwnProperty(local, &equal);
}

void SyncEntityV3::readOwnProperty(int local, void *into) const
{
    void *argv[] = {into};
    entityMetaObject()->d.static_metacall(reinterpret_cast<QObject *>(const_cast<void *>(entityGadget())),
                                          QMetaObject::ReadProperty, local, argv);
}

void SyncEntityV3::writeOwnProperty(int local, const void *from)
{
    int status = -1;
    int flags = 0;
    void *argv[] = {const_cast<void *>(from), nullptr, &status, &flags};
    entityMetaObject()->d.static_metacall(reinterpret_cast<QObject *>(entityGadget()), QMetaObject::WriteProperty,
                                          local, argv);
}

bool SyncEntityV3::writeInteger(int local, int typeId, qlonglong value)
{
    // The conversions of a variant holding the column's 64-bit integer into these types.
    switch (typeId) {
    case QMetaType::Int: {
        const int converted = int(value);
        writeOwnProperty(local, &converted);
        return true;
    }
    case QMetaType::UInt: {
        const uint converted = uint(value);
        writeOwnProperty(local, &converted);
        return true;
    }
    case QMetaType::Bool: {
        const bool converted = value != 0;
        writeOwnProperty(local, &converted);
        return true;
    }
    case QMetaType::Double: {
        const double converted = double(value);
        writeOwnProperty(local, &converted);
        return true;
    }
    default:
        return false;
    }
}

SyncEntityV3::SteppedRows::SteppedRows(const QSqlQuery &query)
    : m_previous(t_steppedResult)
{
    t_steppedResult = query.result();
}

SyncEntityV3::SteppedRows::~SteppedRows()
{
    t_steppedResult = m_previous;
}

void SyncEntityV3::fromSqlQuery(const QSqlQuery &query)
{
    const QMetaObject *metaObject = entityMetaObject();
    const ColumnPlan &plan = planOf(metaObject, entityDefaults(), query);
    void *gadget = entityGadget();
    const int offset = metaObject->propertyOffset();
    for (int i = offset; i < metaObject->propertyCount(); ++i) {
        const int column = plan.properties.at(i - offset);
        if (column < 0)
            continue;
        const QMetaProperty property = metaObject->property(i);
        const QVariant value = query.value(column);
        const QVariant &absent = plan.defaults.at(i - offset);
        // A value already of the property's type, or the default that NULL stands for, is written as
        // the variant would write it, only without the variant's round trip.
        if (kindOf(property) != ValueKind::DateTime) {
            const bool null = value.isNull() || value.typeId() == QMetaType::Nullptr;
            const QVariant &written = null ? absent : value;
            if (written.metaType() == property.metaType()) {
                writeOwnProperty(i - offset, written.constData());
                continue;
            }
            if (written.typeId() == QMetaType::LongLong && writeInteger(i - offset, property.typeId(), written.toLongLong()))
                continue;
        }
        assign(property, gadget, value, dateTextOf(property, value), [&absent]() -> const QVariant & { return absent; });
    }
    if (plan.uuid >= 0)
        writeRecordUuid(query.value(plan.uuid).toString());
    if (plan.createdAt >= 0)
        m_created_at = parseDateTime(query.value(plan.createdAt).toString());
    if (plan.updatedAt >= 0)
        m_updated_at = parseDateTime(query.value(plan.updatedAt).toString());
}
