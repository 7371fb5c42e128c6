#pragma once

#include <QJsonArray>
#include <QString>

class QSqlQuery;

// One tap of the point with the keg that hangs on it while the keg is not used up, and that keg's
// menu position. A tap without such a keg keeps every field but its id, name and has_keg empty.
struct TapMenuRow
{
    bool has_keg = false;
    bool is_bulk = false;
    bool is_favorite = false;
    bool is_stopped = false;
    int kkt_payment_object_id = 0;
    QString keg_uuid;
    QString measurement;
    QString menu_description;
    int keg_menu_id = 0;
    QString menu_name;
    int price = 0;
    double quantity = 0.0;
    // The earlier of the keg's spoil and expiry times; 0 when either is missing.
    qint64 expired_min_date = 0;
    QString type;
    QString sale_specification;
    QString tap_id;
    QString tap_name;
    double used_quantity = 0.0;
    bool have_discount = false;
    bool have_rewards = false;
    QJsonArray n_plus_one_quantities;

    void fromSql(const QSqlQuery &query);
};
