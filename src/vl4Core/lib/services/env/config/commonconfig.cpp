/*
 * Turns the account record sent by the back end into typed fields and writes them out as one JSON
 * object. The constructor reads each field on its own through the strict ConfigFields readers, so
 * a bad value costs only that field and the rest still load. The country list, the closing date
 * and the currency digits arrive as text and are parsed further. phoneCountryCodes derives the
 * dialling codes from the stored list on each call.
 */
#include "services/env/config/commonconfig.h"

#include "services/env/config/configfields.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>

using namespace ConfigFields;

CommonConfig::CommonConfig(const QJsonObject& json)
{
    // The back end sends the country list as the text of a JSON array.
    const QJsonDocument countries =
        QJsonDocument::fromJson(readString(json, QStringLiteral("available_phone_countries")).toUtf8());
    // Text that is empty, malformed or holds a JSON object leaves an empty list, which
    // phoneCountryCodes answers with its default code.
    available_phone_countries = countries.isArray() ? countries.array() : QJsonArray();

    // An id sent as text, such as "15", also gives -1, the value that stands for no id.
    client_id = readInt(json, QStringLiteral("client_id"), -1);
    domain_id = readInt(json, QStringLiteral("domain_id"), -1);
    partner_email = readString(json, QStringLiteral("partner_email"));
    partner_name = readString(json, QStringLiteral("partner_name"));
    partner_phone = readString(json, QStringLiteral("partner_phone"));
    receipt_image_base64 = readString(json, QStringLiteral("receipt_image_base64"));
    support_phone = readString(json, QStringLiteral("support_phone"), QStringLiteral(VL4_SUPPORT_PHONE));
    logo = readString(json, QStringLiteral("logo"));

    // A missing or malformed date leaves no closing date: 0, as in the default record.
    const QDate closing = QDate::fromString(
        readString(json, QStringLiteral("date_closing_financial_transactions")), QStringLiteral("yyyy-MM-dd"));
    // Midnight is taken in the machine's local zone: at UTC+3 the text "2024-01-01" gives
    // 1704056400, three hours before midnight UTC.
    date_closing_financial_transactions =
        closing.isValid() ? closing.startOfDay(Qt::LocalTime).toSecsSinceEpoch() : 0;

    currency_code = readString(json, QStringLiteral("currency_code"));
    currency_name = readString(json, QStringLiteral("currency_name"));
    currency_symbol = readString(json, QStringLiteral("currency_symbol"));

    bool ok = false;
    // The text "2" gives 2, while a JSON number 2 is read as an empty string, fails to parse and
    // gives 0.
    const int digits = readString(json, QStringLiteral("currency_digits")).toInt(&ok, 10);
    currency_digits = ok ? digits : 0;
}

QString CommonConfig::key() const
{
    return QStringLiteral("common");
}

QJsonObject CommonConfig::toJson() const
{
    // Writes the parsed forms: the countries as a real array, the closing date as epoch seconds
    // and the digits as a number, where the constructor takes text for all three.
    return QJsonObject{
        {QStringLiteral("available_phone_countries"), available_phone_countries},
        {QStringLiteral("client_id"), client_id},
        {QStringLiteral("domain_id"), domain_id},
        {QStringLiteral("partner_email"), partner_email},
        {QStringLiteral("partner_name"), partner_name},
        {QStringLiteral("partner_phone"), partner_phone},
        {QStringLiteral("receipt_image_base64"), receipt_image_base64},
        {QStringLiteral("support_phone"), support_phone},
        {QStringLiteral("logo"), logo},
        {QStringLiteral("date_closing_financial_transactions"), date_closing_financial_transactions},
        {QStringLiteral("currency_code"), currency_code},
        {QStringLiteral("currency_name"), currency_name},
        {QStringLiteral("currency_symbol"), currency_symbol},
        {QStringLiteral("currency_digits"), currency_digits},
    };
}

QStringList CommonConfig::phoneCountryCodes() const
{
    static const QRegularExpression dialCode(QStringLiteral("^\\+[0-9]{1,4}$"));
    QStringList codes;
    for (const QJsonValue& country : available_phone_countries) {
        const QString code = country.toObject().value(QStringLiteral("code")).toString();
        // Keeps the order of first appearance: "+7", "375", "+375", "+7" gives "+7", "+375". An
        // element that is not an object yields an empty code and drops out here.
        if (dialCode.match(code).hasMatch() && !codes.contains(code))
            codes.append(code);
    }
    if (codes.isEmpty())
        codes.append(QStringLiteral("+7"));
    return codes;
}
