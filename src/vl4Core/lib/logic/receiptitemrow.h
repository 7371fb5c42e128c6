#pragma once

#include <QJsonArray>
#include <QString>

#include <vector>

class QSqlQuery;
class SqlColumns;

// One row of an order's bill: one receipt item, or one group of like items when the point groups
// them. Money in kopecks, percentages in hundredths, times in seconds since the epoch; NULL
// columns read as 0, empty text or false.
struct ReceiptItemRow
{
    int id = 0;
    // In a grouped row, the uuid of the item that represents the group.
    QString uuid;
    QString order_uuid;
    QString receipt_uuid;
    int menu_id = 0;
    int menu_price = 0;
    // The stored unit price, or in a grouped row the group's average net unit price.
    int price = 0;
    int min_price = 0;
    int discount_id = 0;
    int discount_amount = 0;
    int group_discount_receipt = 0;
    int group_service_fee = 0;
    double quantity = 0.0;
    int expense_bonus = 0;
    int total_price = 0;
    QString comment;
    int replenishment_bonus = 0;
    QString warehouse_writeoff_reason_uuid;
    int recipe_id = 0;
    int recipe_price = 0;
    QString recipe_name;
    bool in_work = false;
    int discount_base_percent = 0;
    int discount_base_sum = 0;
    qint64 created_at = 0;
    qint64 updated_at = 0;
    qint64 deleted_at = 0;
    // Decoded from the Base64 the column holds.
    QString markcode;
    QString egais_status;
    QString egais_description;
    QString rr_status;
    QString rr_description;
    QString lmchz_status;
    QString lmchz_description;
    QString oism_status;
    QString oism_description;
    QString tspiot_status;
    QString tspiot_description;
    QString status;
    bool is_free_price = false;
    QString name;
    QString image;
    QString icon;
    QString icon_color;
    bool is_bulk = false;
    QString measurement;
    QString description;
    QString allergens;
    QString fat;
    QString compound;
    QString protein;
    QString carbohydrate;
    QString kilocalories;
    QString legal_entity_uuid;
    double group_quantity = 0.0;
    double total_by_menu_id = 0.0;
    bool is_recipe_change = false;
    bool is_have_mod = false;
    int count_ready_items = 0;
    int count_preparing_items = 0;
    int count_pending_items = 0;
    QString sale_specification;
    // The uuids of the items the row stands for, the earliest created first.
    QJsonArray uuids_array;
    QJsonArray recipe_change_array;
    QJsonArray tags;
    int kpo_system_code = 0;
    bool is_mark = false;
    bool is_keg = false;
    bool is_strong_alcohol = false;
    bool is_light_alcohol = false;
    bool is_horeca = false;
    bool is_stopped = false;
    float max_discount_percent = 0.0f;
    bool is_promo = false;
    bool menu_have_discount = false;

    // Where a statement holds each column a row reads (-1 where it lacks one), found once for all
    // of its rows, so that rows read their values by place rather than by name.
    class Columns
    {
    public:
        explicit Columns(const SqlColumns &columns);
        // By the row's own numbering of the columns it reads.
        int indexOf(int column) const { return m_indexes[std::size_t(column)]; }

    private:
        std::vector<int> m_indexes;
    };

    // Reads the current row of a statement whose columns were found once for all of its rows.
    void fromSql(const QSqlQuery &query, const Columns &columns);
    // The item whose tags the row shows: the earliest of its items.
    QString tagKey() const;
};
