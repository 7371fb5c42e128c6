#include "flows/shift/shiftcash.h"

#include "flows/order/orderflowrun.h"
#include "shared/datetimeutils.h"
#include "shared/exceptions/textexception.h"

#include <QJsonValue>
#include <QUuid>

#include <cmath>
#include <limits>

namespace ShiftCash {

namespace {

// A whole number of the 32-bit range, else 0.
int wholeInt(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return 0;
    return int(number);
}

} // namespace

QList<ShiftAmount> rows(const QJsonArray &balance, const QString &shiftUuid, const QString &type,
                        const QString &refusal, int *total)
{
    QList<ShiftAmount> amounts;
    qint64 sum = 0;
    for (const QJsonValue &element : balance) {
        if (!element.isObject())
            continue;
        const QJsonObject entry = element.toObject();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        ShiftAmount amount;
        amount.setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
        amount.setShiftUuid(shiftUuid);
        amount.setLegalEntityId(wholeInt(entry.value(QStringLiteral("legal_entity_id"))));
        amount.setAmount(wholeInt(entry.value(QStringLiteral("amount"))));
        amount.setCreatedAt(now);
        amount.setUpdatedAt(now);
        amount.setType(type);
        sum += amount.amount();
        amounts << amount;
    }
    // The shift keeps the sum as a 32-bit amount; a sum beyond it would be stored wrapped.
    if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max())
        throw TextException(refusal, OrderFlowRun::text("Сумма наличных вне допустимого диапазона"));
    *total = int(sum);
    return amounts;
}

DateArgument isoDate(const QJsonObject &args, const QString &key)
{
    if (!args.contains(key))
        return {QDateTime::currentDateTimeUtc(), false};
    const QDateTime date = QDateTime::fromString(args.value(key).toString(), Qt::ISODateWithMs);
    return {date.isValid() ? date.toUTC() : date, !date.isValid()};
}

DateArgument isoOrEpochDate(const QJsonObject &args, const QString &key)
{
    if (!args.contains(key))
        return {QDateTime::currentDateTimeUtc(), false};
    const QDateTime date = variantToDateTime(args.value(key).toVariant());
    return {date.isValid() ? date.toUTC() : date, !date.isValid()};
}

} // namespace ShiftCash
