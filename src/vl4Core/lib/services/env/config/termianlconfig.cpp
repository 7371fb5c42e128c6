#include "services/env/config/termianlconfig.h"

#include "services/env/config/configfields.h"

using namespace ConfigFields;

TermianlConfig::TermianlConfig(const QJsonObject& json)
{
    user_id = readInt(json, QStringLiteral("user_id"), -1);
    point_id = readInt(json, QStringLiteral("point_id"), -1);
    point_uuid = readString(json, QStringLiteral("point_uuid"));
    name = readString(json, QStringLiteral("name"));
    is_master = readBool(json, QStringLiteral("is_master"), true);
    theme = readString(json, QStringLiteral("theme"), QStringLiteral("dark"));
    lang = readString(json, QStringLiteral("lang"));
    max_api_error = readInt(json, QStringLiteral("max_api_error"), 10);
    check_online_timeout = readInt(json, QStringLiteral("check_online_timeout"), 60000);
    is_full_dump = readBool(json, QStringLiteral("is_full_dump"), false);
    is_winter_design = readBool(json, QStringLiteral("is_winter_design"), true);
    is_show_non_paid_orders = readBool(json, QStringLiteral("is_show_non_paid_orders"), false);
    departmentsId = readArray(json, QStringLiteral("departmentsId"));
    is_packaged = readBool(json, QStringLiteral("is_packaged"), false);
    is_given = readBool(json, QStringLiteral("is_given"), false);
    is_show_progress = readBool(json, QStringLiteral("is_show_progress"), false);
}

QString TermianlConfig::key() const
{
    return QStringLiteral("terminal");
}

QJsonObject TermianlConfig::toJson() const
{
    return QJsonObject{
        {QStringLiteral("user_id"), user_id},
        {QStringLiteral("point_id"), point_id},
        {QStringLiteral("point_uuid"), point_uuid},
        {QStringLiteral("name"), name},
        {QStringLiteral("is_master"), is_master},
        {QStringLiteral("theme"), theme},
        {QStringLiteral("lang"), lang},
        {QStringLiteral("max_api_error"), max_api_error},
        {QStringLiteral("check_online_timeout"), check_online_timeout},
        {QStringLiteral("is_full_dump"), is_full_dump},
        {QStringLiteral("is_winter_design"), is_winter_design},
        {QStringLiteral("is_show_non_paid_orders"), is_show_non_paid_orders},
        {QStringLiteral("departmentsId"), departmentsId},
        {QStringLiteral("is_packaged"), is_packaged},
        {QStringLiteral("is_given"), is_given},
        {QStringLiteral("is_show_progress"), is_show_progress},
    };
}
