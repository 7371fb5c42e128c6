#pragma once

#include "services/env/config/iconfig.h"

#include <QJsonObject>
#include <QString>

// The sales point: modules switched on, numbering, marking-code checks and the
// service fee.
class PointConfig : public IConfig
{
public:
    PointConfig() = default;
    explicit PointConfig(const QJsonObject& json);
    PointConfig(const PointConfig&) = default;
    PointConfig& operator=(const PointConfig&) = default;

    QString key() const override;
    QJsonObject toJson() const override;

    int id = -1;
    QString name;
    QString address;
    QString timezone;
    QString receipt_image_base64;
    QString check_markcode_mode;
    QString type_numbering_orders;
    bool is_module_tables = false;
    bool is_send_to_work = false;
    bool is_module_finance = false;
    bool is_skip_markcode = false;
    bool is_module_screens = false;
    bool is_print_order_number_on_fiscal = false;
    bool markcode_online_is_test = false;
    int markcode_online_timeout = 1500;
    bool is_module_waiter = false;
    bool is_horeca = false;
    bool is_deferred_task = false;
    bool return_advance_on_payment = true;
    bool is_group_receipt_item = true;
    bool is_service_fee_enabled = false;
    int service_fee_percent = 0; // hundredths of a percent
    QString service_fee_receipt_mode = QStringLiteral("separate_item");
    QString service_fee_receipt_title = QStringLiteral("Сервисный сбор");
    QString service_fee_vat = QStringLiteral("no");
    QString payment_schema = QStringLiteral("standard");
};
