/*
 * Converts the settings of a point between JSON and typed fields. The constructor gives each field
 * its own default when the value is missing or has the wrong JSON type, so one bad value does not
 * stop the others. toJson uses the same keys and, apart from the service fee percentage, the same
 * units. A new setting has to be added to both, or it is lost when the record is written or
 * compared through its JSON.
 */
#include "services/env/config/pointconfig.h"

#include "services/env/config/configfields.h"

#include <cmath>

using namespace ConfigFields;

PointConfig::PointConfig(const QJsonObject& json)
{
    // -1 stands for no id; a number with a fraction or an id sent as text gives it too.
    id = readInt(json, QStringLiteral("id"), -1);
    name = readString(json, QStringLiteral("name"));
    address = readString(json, QStringLiteral("address"));
    timezone = readString(json, QStringLiteral("timezone"));
    receipt_image_base64 = readString(json, QStringLiteral("receipt_image_base64"));
    // Text settings are not checked against a list of known values: an unknown or empty string is
    // kept as sent, and the default covers only a missing or non-string value. The same holds for
    // the numbering type, the fee settings and the payment schema below.
    check_markcode_mode = readString(json, QStringLiteral("check_markcode_mode"), QStringLiteral("basic"));
    type_numbering_orders = readString(json, QStringLiteral("type_numbering_orders"),
                                       QStringLiteral("shift_without_deleted"));
    is_module_tables = readBool(json, QStringLiteral("is_module_tables"), false);
    is_send_to_work = readBool(json, QStringLiteral("is_send_to_work"), false);
    is_module_finance = readBool(json, QStringLiteral("is_module_finance"), false);
    is_skip_markcode = readBool(json, QStringLiteral("is_skip_markcode"), false);
    is_module_screens = readBool(json, QStringLiteral("is_module_screens"), false);
    is_print_order_number_on_fiscal = readBool(json, QStringLiteral("is_print_order_number_on_fiscal"), false);
    markcode_online_is_test = readBool(json, QStringLiteral("markcode_online_is_test"), false);
    // Must be a JSON number: the text "3000" is refused and gives 1500.
    markcode_online_timeout = readInt(json, QStringLiteral("markcode_online_timeout"), 1500);
    is_module_waiter = readBool(json, QStringLiteral("is_module_waiter"), false);
    is_horeca = readBool(json, QStringLiteral("is_horeca"), false);
    is_deferred_task = readBool(json, QStringLiteral("is_deferred_task"), false);
    // This switch and is_group_receipt_item are on by default, unlike the other switches here, so
    // a document without them leaves both on.
    return_advance_on_payment = readBool(json, QStringLiteral("return_advance_on_payment"), true);
    is_group_receipt_item = readBool(json, QStringLiteral("is_group_receipt_item"), true);
    is_service_fee_enabled = readBool(json, QStringLiteral("is_service_fee_enabled"), false);

    // Stored in percent, kept in hundredths; std::round rounds half away from zero.
    const QJsonValue percent = json.value(QStringLiteral("service_fee_percent"));
    // Stays 0 when the value is missing, is text such as "10", or does not fit below.
    service_fee_percent = 0;
    if (percent.isDouble()) {
        // 7.5 gives 750. Rounding matters because 0.29 * 100.0 comes out slightly below 29 in
        // binary floating point; a plain cast would store 28.
        const double hundredths = std::round(percent.toDouble() * 100.0);
        // Tested before the cast, since converting a double outside the int range is undefined
        // behaviour. A huge percentage may also overflow to infinity in the multiplication; both
        // cases leave 0.
        if (std::isfinite(hundredths) && std::abs(hundredths) < 2147483647.0)
            service_fee_percent = int(hundredths);
    }

    service_fee_receipt_mode = readString(json, QStringLiteral("service_fee_receipt_mode"),
                                          QStringLiteral("separate_item"));
    // The default title is Cyrillic, so this source has to be compiled as UTF-8 for the literal to
    // come out right.
    service_fee_receipt_title = readString(json, QStringLiteral("service_fee_receipt_title"),
                                           QStringLiteral("Сервисный сбор"));
    service_fee_vat = readString(json, QStringLiteral("service_fee_vat"), QStringLiteral("no"));
    payment_schema = readString(json, QStringLiteral("payment_schema"), QStringLiteral("standard"));
}

QString PointConfig::key() const
{
    return QStringLiteral("point");
}

QJsonObject PointConfig::toJson() const
{
    // Not meant to be passed back to the constructor as it is: a fee of 10 percent is written as
    // 1000, which the constructor would take for 1000 percent and store as 100000.
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("address"), address},
        {QStringLiteral("timezone"), timezone},
        {QStringLiteral("receipt_image_base64"), receipt_image_base64},
        {QStringLiteral("check_markcode_mode"), check_markcode_mode},
        {QStringLiteral("type_numbering_orders"), type_numbering_orders},
        {QStringLiteral("is_module_tables"), is_module_tables},
        {QStringLiteral("is_send_to_work"), is_send_to_work},
        {QStringLiteral("is_module_finance"), is_module_finance},
        {QStringLiteral("is_skip_markcode"), is_skip_markcode},
        {QStringLiteral("is_module_screens"), is_module_screens},
        {QStringLiteral("is_print_order_number_on_fiscal"), is_print_order_number_on_fiscal},
        {QStringLiteral("markcode_online_is_test"), markcode_online_is_test},
        {QStringLiteral("markcode_online_timeout"), markcode_online_timeout},
        {QStringLiteral("is_module_waiter"), is_module_waiter},
        {QStringLiteral("is_horeca"), is_horeca},
        {QStringLiteral("is_deferred_task"), is_deferred_task},
        {QStringLiteral("return_advance_on_payment"), return_advance_on_payment},
        {QStringLiteral("is_group_receipt_item"), is_group_receipt_item},
        {QStringLiteral("is_service_fee_enabled"), is_service_fee_enabled},
        // Hundredths as stored here, so that two records compare exactly.
        {QStringLiteral("service_fee_percent"), service_fee_percent},
        {QStringLiteral("service_fee_receipt_mode"), service_fee_receipt_mode},
        {QStringLiteral("service_fee_receipt_title"), service_fee_receipt_title},
        {QStringLiteral("service_fee_vat"), service_fee_vat},
        {QStringLiteral("payment_schema"), payment_schema},
    };
}
