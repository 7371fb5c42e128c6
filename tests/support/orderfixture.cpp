#include "orderfixture.h"

#include "fixturerows.h"

#include <QStringList>

namespace TestSupport {

OrderFixture::OrderFixture(const QString &mark)
    : m_mark(mark)
{
    m_valid = m_db.isValid() && populate();
}

QString OrderFixture::at(const QString &time)
{
    return QStringLiteral("2026-12-16T%1:00.000Z").arg(time);
}

bool OrderFixture::insert(const QString &table, const QVariantMap &values) const
{
    return insertRow(m_db.database(), table, values, at(QStringLiteral("08:00")));
}

bool OrderFixture::exec(const QString &sql) const
{
    return execSql(m_db.database(), sql);
}

bool OrderFixture::clearOrders() const
{
    static const QStringList tables{
        QStringLiteral("shift"),        QStringLiteral("order"),          QStringLiteral("receipt"),
        QStringLiteral("receipt_item"), QStringLiteral("receipt_payment"), QStringLiteral("receipt_fiscal"),
        QStringLiteral("keg"),          QStringLiteral("keg_action"),     QStringLiteral("order_delivery"),
        QStringLiteral("table_booking"), QStringLiteral("shift_transaction"),
        QStringLiteral("receipt_item_recipe_change")};
    for (const QString &table : tables) {
        if (!exec(QStringLiteral("DELETE FROM `%1`").arg(table)))
            return false;
    }
    return true;
}

bool OrderFixture::addShift(const QString &uuid, const QVariantMap &values) const
{
    return insert(QStringLiteral("shift"),
                  merged({{"uuid", uuid}, {"type", "general"}, {"number", 1}, {"created_at", at("08:00")}}, values));
}

bool OrderFixture::addOrder(const QString &uuid, const QVariantMap &values) const
{
    return insert(QStringLiteral("order"), merged({{"uuid", uuid}, {"created_at", at("10:00")}}, values));
}

bool OrderFixture::addReceipt(const QString &uuid, const QString &orderUuid, const QVariantMap &values) const
{
    return insert(QStringLiteral("receipt"),
                  merged({{"uuid", uuid}, {"order_uuid", orderUuid}, {"type", "full"}, {"created_at", at("10:00")}},
                         values));
}

bool OrderFixture::addItem(const QString &uuid, const QString &receiptUuid, const QVariantMap &values) const
{
    return insert(QStringLiteral("receipt_item"),
                  merged({{"uuid", uuid}, {"receipt_uuid", receiptUuid}, {"created_at", at("10:00")}}, values));
}

bool OrderFixture::addPayment(const QString &uuid, const QString &receiptUuid, int paymentTypeId, int amount,
                              const QVariantMap &values) const
{
    return insert(QStringLiteral("receipt_payment"),
                  merged({{"uuid", uuid},
                          {"receipt_uuid", receiptUuid},
                          {"payment_type_id", paymentTypeId},
                          {"amount", amount},
                          {"created_at", at("10:00")}},
                         values));
}

bool OrderFixture::populate()
{
    const auto u = [this](const char *base) { return uuid(QString::fromLatin1(base)); };
    const QString day0 = QStringLiteral("2026-12-15T%1:00.000Z");
    bool ok = true;

    // Reference data.
    ok = ok && insert("user_general", {{"id", 1}, {"firstname", "Иван"}, {"lastname", "Иванов"}});
    ok = ok && insert("user_general", {{"id", 2}, {"firstname", "Анна"}, {"lastname", "Петрова"}});
    const auto paymentType = [this](int id, const char *type, const char *name, int active) {
        return insert("payment_type", {{"id", id}, {"type", type}, {"name", name}, {"is_active", active}, {"icon", ""}});
    };
    ok = ok && paymentType(1, "cash", "Наличные", 1) && paymentType(2, "card", "Карта", 1)
         && paymentType(3, "sbp", "СБП", 1) && paymentType(4, "cash", "Касса-2", 0);
    ok = ok && insert("department", {{"id", 1}, {"name", "Кухня"}}) && insert("department", {{"id", 2}, {"name", "Бар"}});
    ok = ok && insert("nomenclature", {{"id", 100}, {"uuid", "n100"}, {"sale_specification", "simple"},
                                       {"created_at", at("00:00")}, {"updated_at", at("00:00")}});
    ok = ok && insert("nomenclature", {{"id", 101}, {"uuid", "n101"}, {"sale_specification", "strong_alcohol"},
                                       {"created_at", at("00:00")}, {"updated_at", at("00:00")}});
    ok = ok && insert("kkt_payment_object", {{"id", 5}, {"system_code", "31"}, {"system_name", "marked"}});
    const auto menu = [this](int id, const QVariant &department, int nomenclature, const QVariantMap &values) {
        return insert("menu", merged({{"id", id}, {"uuid", QStringLiteral("m%1").arg(id)}, {"name", "Позиция"},
                                      {"department_id", department}, {"nomenclature_id", nomenclature},
                                      {"price", 0}, {"is_bulk", 0}, {"is_active", 1}, {"is_free_price", 0},
                                      {"sort_position", 0}, {"created_at", at("00:00")}, {"updated_at", at("00:00")}},
                                     values));
    };
    ok = ok && menu(10, 1, 100, {}) && menu(11, 2, 101, {{"is_age_restricted", 1}})
         && menu(12, QVariant(), 100, {{"is_bulk", 1}}) && menu(13, 1, 100, {{"kkt_payment_object_id", 5}})
         && menu(14, 2, 100, {});

    // Shifts.
    ok = ok && addShift(u("g1"), {{"id", 1}, {"number", 1}, {"created_at", day0.arg("08:00")},
                                  {"closed_at", day0.arg("23:00")}, {"created_amount", 100000}});
    ok = ok && addShift(u("g2"), {{"id", 2}, {"number", 2}, {"created_at", at("08:00")}, {"created_amount", 500000}});
    ok = ok && addShift(u("p0"), {{"id", 10}, {"type", "personal"}, {"parent_uuid", u("g1")}, {"user_id", 1},
                                  {"number", 1}, {"created_at", day0.arg("08:10")}, {"closed_at", day0.arg("22:00")}});
    ok = ok && addShift(u("p1"), {{"id", 11}, {"type", "personal"}, {"parent_uuid", u("g2")}, {"user_id", 1},
                                  {"number", 2}, {"created_at", at("09:00")}, {"closed_at", at("15:00")}});
    ok = ok && addShift(u("p2"), {{"id", 12}, {"type", "personal"}, {"parent_uuid", u("g2")}, {"user_id", 1},
                                  {"number", 3}, {"created_at", at("15:30")}});
    ok = ok && addShift(u("p3"), {{"id", 13}, {"type", "personal"}, {"parent_uuid", u("g2")}, {"user_id", 2},
                                  {"number", 1}, {"created_at", at("09:00")}});

    // Orders.
    ok = ok && addOrder(u("o7"), {{"shift_uuid", u("g1")}, {"number", "9"}, {"is_paid", 1}, {"is_closed", 1},
                                  {"created_by", 1}, {"number_guests", 1}, {"created_at", day0.arg("12:00")}});
    ok = ok && addOrder(u("o1"), {{"shift_uuid", u("g2")}, {"number", "10"}, {"created_by", 1},
                                  {"number_guests", 2}, {"created_at", at("10:00")}});
    ok = ok && addOrder(u("o2"), {{"shift_uuid", u("g2")}, {"number", "11"}, {"is_paid", 1}, {"is_closed", 1},
                                  {"created_by", 1}, {"number_guests", 3}, {"created_at", at("11:00")}});
    ok = ok && addOrder(u("o3"), {{"shift_uuid", u("g2")}, {"number", "12"}, {"created_by", 1},
                                  {"created_at", at("11:10")}, {"deleted_at", at("11:30")}});
    ok = ok && addOrder(u("o4"), {{"shift_uuid", u("g2")}, {"number", "13"}, {"created_by", 2},
                                  {"number_guests", 4}, {"client_uuid", u("c1")}, {"created_at", at("12:00")}});
    ok = ok && addOrder(u("o5"), {{"shift_uuid", u("g2")}, {"number", "14"}, {"is_paid", 1}, {"created_by", 1},
                                  {"number_guests", 1}, {"created_at", at("16:00")}});
    ok = ok && addOrder(u("o6"), {{"created_by", 1}, {"created_at", at("17:00")}});

    // Receipts, items and payments, order by order.
    ok = ok && addReceipt(u("r7"), u("o7"), {{"shift_uuid", u("g1")}, {"is_paid", 1}, {"created_by", 1},
                                             {"created_at", day0.arg("12:05")}});
    ok = ok && addItem(u("i12"), u("r7"), {{"menu_id", 10}, {"total", 10000}, {"created_at", day0.arg("12:05")}});
    ok = ok && addPayment(u("pm7"), u("r7"), 1, 10000, {{"created_at", day0.arg("12:06")}});

    const QVariantMap saleLegal{{"legal_entity_uuid", u("le1")}, {"taxation", "osn"}};
    ok = ok && addReceipt(u("r1"), u("o1"), merged(saleLegal, {{"shift_uuid", u("g2")}, {"created_by", 1},
                                                                {"created_at", at("10:00")}}));
    ok = ok && addItem(u("i1"), u("r1"), {{"menu_id", 10}, {"recipe_id", 7}, {"menu_price", 30000}, {"price", 30000},
                                          {"quantity", 1}, {"total", 30000}, {"in_work", 1}, {"created_at", at("10:01")}});
    ok = ok && addItem(u("i2"), u("r1"), {{"menu_id", 10}, {"recipe_id", 7}, {"menu_price", 30000}, {"price", 30000},
                                          {"quantity", 2}, {"total", 60000}, {"discount_amount", 5000},
                                          {"markcode", ""}, {"created_at", at("10:02")}});
    ok = ok && addItem(u("i3"), u("r1"), {{"menu_id", 11}, {"menu_price", 50000}, {"quantity", 1}, {"total", 50000},
                                          {"markcode", "MC1"}, {"created_at", at("10:03")}});
    ok = ok && addItem(u("i17"), u("r1"), {{"menu_id", 14}, {"menu_price", 10000}, {"quantity", 1}, {"total", 10000},
                                           {"created_at", at("10:04")}});
    ok = ok && addItem(u("i4"), u("r1"), {{"menu_id", 10}, {"menu_price", 30000}, {"total", 30000},
                                          {"warehouse_writeoff_reason_uuid", "wr1"}, {"created_at", at("10:05")},
                                          {"deleted_at", at("11:00")}});
    ok = ok && addItem(u("i15"), u("r1"), {{"menu_id", 10}, {"total", 30000}, {"warehouse_writeoff_reason_uuid", ""},
                                           {"created_at", at("10:06")}, {"deleted_at", at("11:10")}});
    ok = ok && addReceipt(u("r11"), u("o1"), {{"shift_uuid", u("g2")}, {"created_by", 1},
                                              {"legal_entity_uuid", u("le2")}, {"created_at", at("10:30")}});
    ok = ok && addItem(u("i16"), u("r11"), {{"menu_id", 10}, {"menu_price", 30000}, {"quantity", 1}, {"total", 30000},
                                            {"created_at", at("10:31")}});

    ok = ok && addReceipt(u("r2"), u("o2"), {{"shift_uuid", u("g2")}, {"is_paid", 1}, {"is_fiscal", 1},
                                             {"created_by", 1}, {"created_at", at("11:00")}});
    ok = ok && addItem(u("i5"), u("r2"), {{"menu_id", 10}, {"total", 30000}, {"expense_bonus", 1000},
                                          {"replenishment_bonus", 300}, {"discount_amount", 2000},
                                          {"discount_receipt", 500}, {"service_fee_amount", 1500},
                                          {"created_at", at("11:01")}});
    ok = ok && addItem(u("i6"), u("r2"), {{"menu_id", 11}, {"total", 50000}, {"created_at", at("11:02")}});
    ok = ok && addPayment(u("pm2a"), u("r2"), 1, 50000, {{"created_at", at("11:05")}});
    ok = ok && addPayment(u("pm2b"), u("r2"), 2, 29999, {{"created_at", at("11:05")}});
    ok = ok && addPayment(u("pm2c"), u("r2"), 2, 99999, {{"created_at", at("11:05")}, {"deleted_at", at("11:06")}});
    ok = ok && insert("receipt_fiscal", {{"uuid", u("rf2")}, {"receipt_uuid", u("r2")}, {"type", "sell"}});

    ok = ok && addReceipt(u("r3"), u("o3"), {{"shift_uuid", u("g2")}, {"created_by", 1}, {"created_at", at("11:10")},
                                             {"deleted_at", at("11:30")}});
    ok = ok && addItem(u("i13"), u("r3"), {{"menu_id", 10}, {"total", 30000}, {"created_at", at("11:11")}});
    ok = ok && insert("receipt_fiscal", {{"uuid", u("rf3")}, {"receipt_uuid", u("r3")}, {"type", "sell"}});

    ok = ok && addReceipt(u("r4"), u("o4"), merged(saleLegal, {{"shift_uuid", u("g2")}, {"type", "advance"},
                                                                {"is_paid", 1}, {"is_fiscal", 1}, {"created_by", 2},
                                                                {"created_at", at("12:00")}}));
    ok = ok && addPayment(u("pm4"), u("r4"), 2, 20000, {{"created_at", at("12:00")}});
    // A payment type that is gone from the reference table.
    ok = ok && addPayment(u("pm4b"), u("r4"), 9, 1000, {{"created_at", at("12:00")}});
    ok = ok && addReceipt(u("r5"), u("o4"), merged(saleLegal, {{"shift_uuid", u("g2")}, {"type", "advance"},
                                                                {"is_paid", 1}, {"created_by", 2},
                                                                {"created_at", at("12:30")}}));
    ok = ok && addPayment(u("pm5"), u("r5"), 1, 10000, {{"created_at", at("12:30")}});
    ok = ok && addReceipt(u("r6"), u("o4"), merged(saleLegal, {{"shift_uuid", u("g2")}, {"created_by", 2},
                                                                {"created_at", at("13:00")}}));
    ok = ok && addItem(u("i7"), u("r6"), {{"menu_id", 13}, {"total", 45000}, {"created_at", at("13:01")}});
    ok = ok && addItem(u("i14"), u("r6"), {{"menu_id", 12}, {"total", 20000}, {"created_at", at("13:02")}});

    ok = ok && addReceipt(u("r8"), u("o5"), {{"shift_uuid", u("g2")}, {"is_paid", 1}, {"created_by", 1},
                                             {"created_at", at("16:00")}});
    ok = ok && addItem(u("i8"), u("r8"), {{"menu_id", 10}, {"total", 30000}, {"created_at", at("16:01")}});
    ok = ok && addItem(u("i9"), u("r8"), {{"menu_id", 12}, {"total", 20000}, {"created_at", at("16:02")}});
    ok = ok && addPayment(u("pm8"), u("r8"), 2, 50000, {{"created_at", at("16:05")}});
    ok = ok && addReceipt(u("r9"), u("o5"), {{"shift_uuid", u("g2")}, {"type", "return"}, {"return_uuid", u("r8")},
                                             {"is_paid", 1}, {"created_by", 1}, {"created_at", at("16:30")}});
    ok = ok && addItem(u("i10"), u("r9"), {{"menu_id", 10}, {"total", 30000}, {"return_uuid", u("i8")},
                                           {"created_at", at("16:30")}});
    ok = ok && addPayment(u("pm9"), u("r9"), 1, 30000, {{"created_at", at("16:31")}});

    ok = ok && addReceipt(u("r10"), u("o6"), {{"type", "pre_payment"}, {"created_by", 1}, {"created_at", at("17:00")}});
    ok = ok && addItem(u("i11"), u("r10"), {{"menu_id", 10}, {"total", 30000}, {"created_at", at("17:01")}});

    // Kegs poured for o1: one action on a deleted item.
    ok = ok && insert("keg", {{"uuid", u("k1")}, {"menu_id", 10}, {"quantity", 50}, {"used_quantity", 2}});
    ok = ok && insert("keg", {{"uuid", u("k2")}, {"menu_id", 10}, {"quantity", 50}});
    const auto kegAction = [this](const QString &uuid, const QString &keg, const QVariant &item) {
        return insert("keg_action", {{"uuid", uuid}, {"keg_uuid", keg}, {"type", "sale"}, {"quantity", 1},
                                     {"receipt_item_uuid", item}});
    };
    ok = ok && kegAction(u("ka1"), u("k1"), u("i1")) && kegAction(u("ka2"), u("k1"), u("i2"))
         && kegAction(u("ka3"), u("k2"), u("i4")) && kegAction(u("ka4"), u("k2"), QVariant());

    // Recipe changes: live on a live item, deleted, on a deleted item, on an item that is gone.
    const auto recipeChange = [this](const QString &uuid, const QString &item, const QVariant &deletedAt) {
        return insert("receipt_item_recipe_change", {{"uuid", uuid}, {"receipt_item_uuid", item}, {"price", 1500},
                                                     {"quantity", 2}, {"total", 3000}, {"created_at", at("10:01")},
                                                     {"deleted_at", deletedAt}});
    };
    ok = ok && recipeChange(u("rc1"), u("i1"), {}) && recipeChange(u("rc2"), u("i2"), at("10:20"))
         && recipeChange(u("rc3"), u("i4"), {}) && recipeChange(u("rc4"), u("gone"), {});

    ok = ok && insert("order_delivery", {{"id", 1}, {"uuid", u("d1")}, {"order_uuid", u("o5")},
                                         {"client_name", "Гость"}});
    ok = ok && insert("table_booking", {{"uuid", u("b1")}, {"order_uuid", u("o4")}, {"created_at", at("09:00")},
                                        {"updated_at", at("09:00")}});
    ok = ok && insert("table_booking", {{"uuid", u("b2")}, {"order_uuid", u("o1")}, {"created_at", at("09:00")},
                                        {"updated_at", at("09:00")}, {"deleted_at", at("09:30")}});

    const auto transaction = [this](const QString &uuid, const char *type, int amount, const QVariant &deletedAt) {
        return insert("shift_transaction", {{"uuid", uuid}, {"shift_uuid", this->uuid("g2")}, {"type", type},
                                            {"amount", amount}, {"created_at", at("12:00")}, {"deleted_at", deletedAt}});
    };
    ok = ok && transaction(u("t1"), "replenishment", 20000, {}) && transaction(u("t2"), "expense", 5000, {})
         && transaction(u("t3"), "cash-in-transit", 3000, {}) && transaction(u("t4"), "correction", 999, {})
         && transaction(u("t5"), "expense", 7777, at("12:10"));
    return ok;
}

} // namespace TestSupport
