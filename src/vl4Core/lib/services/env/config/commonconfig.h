#pragma once

#include "services/env/config/iconfig.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The support line shown to the staff; a build may give its own number.
#ifndef VL4_SUPPORT_PHONE
#define VL4_SUPPORT_PHONE "8 800 000-00-00"
#endif

// Account-wide data: ids, partner contacts, closing date of the books and the
// currency.
class CommonConfig : public IConfig
{
public:
    CommonConfig() = default;
    explicit CommonConfig(const QJsonObject& json);
    CommonConfig(const CommonConfig&) = default;
    CommonConfig& operator=(const CommonConfig&) = default;

    QString key() const override;
    QJsonObject toJson() const override;

    // The dialling codes of the point's phone countries ("+" and one to four
    // digits, each once); "+7" when none qualifies.
    QStringList phoneCountryCodes() const;

    QJsonArray available_phone_countries;
    int client_id = -1;
    int domain_id = -1;
    QString partner_email;
    QString partner_name;
    QString partner_phone;
    QString receipt_image_base64;
    QString support_phone = QStringLiteral(VL4_SUPPORT_PHONE);
    QString logo;
    qint64 date_closing_financial_transactions = 0; // seconds since the epoch
    QString currency_code;
    QString currency_name;
    QString currency_symbol;
    int currency_digits = 0;
};
