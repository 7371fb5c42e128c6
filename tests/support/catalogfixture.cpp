#include "catalogfixture.h"

#include "fixturerows.h"

namespace TestSupport {

const QString CatalogFixture::mark = QStringLiteral("q'");

CatalogFixture::CatalogFixture()
{
    m_valid = m_db.isValid() && populate();
}

bool CatalogFixture::insert(const QString &table, const QVariantMap &values) const
{
    return insertRow(m_db.database(), table, values, at(QStringLiteral("08:00")));
}

bool CatalogFixture::exec(const QString &sql) const
{
    return execSql(m_db.database(), sql);
}

bool CatalogFixture::populate()
{
    const auto u = [](const char *base) { return uuid(QString::fromLatin1(base)); };
    const QVariant null;
    const QString created = at(QStringLiteral("08:00"));
    const QString removed = at(QStringLiteral("09:00"));
    bool ok = true;
    const auto row = [&](const char *table, const QVariantMap &values) {
        ok = ok && insert(QString::fromLatin1(table), values);
    };

    // Goods, recipes and modifiers.
    row("nomenclature", {{"id", 1}, {"uuid", u("n1")}, {"name", "Пиво"}, {"type", "goods"}, {"sale_specification", "keg_alcohol"}});
    row("nomenclature", {{"id", 2}, {"uuid", u("n2")}, {"name", "Бургер"}, {"type", "dish"}, {"sale_specification", "simple"}});
    row("nomenclature", {{"id", 3}, {"uuid", u("n3")}, {"name", "Сыр"}, {"type", "goods"}, {"sale_specification", null}});
    row("nomenclature", {{"id", 4}, {"uuid", u("n4")}, {"name", "Вино"}, {"type", "goods"}, {"sale_specification", "strong_alcohol"}});
    row("nomenclature", {{"id", 5}, {"uuid", u("n5")}, {"name", "Лук"}, {"type", "goods"}, {"sale_specification", ""}});
    row("recipe", {{"id", 1}, {"uuid", u("re1")}, {"nomenclature_id", 2}, {"name", "Классический"}, {"is_active", 1}});
    row("recipe", {{"id", 2}, {"uuid", u("re2")}, {"nomenclature_id", 2}, {"name", "Двойной"}, {"is_active", 1}});
    row("recipe", {{"id", 3}, {"uuid", u("re3")}, {"nomenclature_id", 4}, {"name", "Бокал"}, {"is_active", 1}, {"deleted_at", removed}});
    row("recipe", {{"id", 4}, {"uuid", u("re4")}, {"nomenclature_id", 3}, {"name", "Чеддер"}, {"is_active", 1}});
    row("recipe", {{"id", 5}, {"uuid", u("re5")}, {"nomenclature_id", 3}, {"name", "Пармезан"}, {"is_active", 0}});
    row("recipe_item", {{"id", 1}, {"recipe_id", 1}, {"nomenclature_id", 5}});
    row("recipe_change", {{"id", 1}, {"uuid", u("rc1")}, {"name", "Добавки"}, {"type", "add"}, {"is_to_all", 1}, {"is_active", null}});
    row("recipe_change", {{"id", 2}, {"uuid", u("rc2")}, {"name", "Замена лука"}, {"type", "change"}, {"nomenclature_id", 5}, {"is_to_all", 1}, {"is_active", 1}});
    row("recipe_change", {{"id", 3}, {"uuid", u("rc3")}, {"name", "Старая замена"}, {"type", "change"}, {"is_to_all", 1}, {"deleted_at", removed}});
    row("recipe_change_to", {{"id", 1}, {"recipe_change_id", 1}, {"nomenclature_id", 3}, {"nomenclature_recipe_id", 4}, {"price", 5000}, {"is_active", null}});
    row("recipe_change_to", {{"id", 2}, {"recipe_change_id", 2}, {"nomenclature_id", 3}, {"nomenclature_recipe_id", 5}, {"price", 3000}, {"is_active", 1}});
    row("kkt_payment_object", {{"id", 1}, {"system_code", "1"}, {"system_name", "commodity"}, {"name", "Товар"}});
    row("kkt_payment_object", {{"id", 2}, {"system_code", "33"}, {"system_name", "marked"}, {"name", "Маркированный товар"}});

    // The menu.
    const auto menu = [&](int id, const QVariantMap &values) {
        row("menu", merged(QVariantMap{{"id", id}, {"uuid", uuid(QStringLiteral("m%1").arg(id))}, {"is_active", 1}, {"is_bulk", 0},
                                       {"created_at", created}, {"updated_at", created}, {"legal_entity_uuid", u("le1")}}, values));
    };
    menu(1, {{"name", "Пиво светлое"}, {"nomenclature_id", 1}, {"price", 25000}, {"sort_position", 2}, {"kkt_payment_object_id", 1}, {"category_id", 1}});
    menu(2, {{"name", "Бургер"}, {"nomenclature_id", 2}, {"price", 45000}, {"sort_position", 1}, {"kkt_payment_object_id", 1}, {"category_id", 2}, {"vat", "vat20"}});
    menu(3, {{"name", "Вино"}, {"nomenclature_id", 4}, {"price", 60000}, {"sort_position", null}, {"is_bulk", 1}, {"kkt_payment_object_id", 2}});
    menu(4, {{"name", "Удалённое"}, {"deleted_at", removed}});
    menu(5, {{"name", "Скрытое"}, {"is_active", 0}});
    menu(6, {{"name", "Сок"}, {"nomenclature_id", null}, {"sort_position", null}, {"is_stopped", 1}, {"stopped_comment", "Нет в наличии"}, {"created_at", "1765000000"}, {"legal_entity_uuid", null}});
    row("barcode", {{"id", 1}, {"menu_id", 1}, {"barcode", "0460000000001"}, {"from_truesign", 1}, {"is_main", 0}});
    row("barcode", {{"id", 2}, {"menu_id", 0}, {"nomenclature_id", 1}, {"barcode", "0460000000002"}, {"from_truesign", 1}, {"is_main", 1}});
    row("barcode", {{"id", 3}, {"menu_id", 2}, {"barcode", "0460000000003"}, {"from_truesign", 0}, {"is_main", 1}});
    row("barcode", {{"id", 4}, {"menu_id", 2}, {"barcode", "0460000000004"}, {"from_truesign", 1}, {"deleted_at", removed}});
    row("barcode_truesign_remain", {{"uuid", u("btr1")}, {"gtin", "0460000000001"}, {"legal_entity_uuid", u("le1")}, {"remain_quantity", 5}});
    row("barcode_truesign_remain", {{"uuid", u("btr2")}, {"gtin", "0460000000001"}, {"legal_entity_uuid", u("le1")}, {"remain_quantity", 2.5}});
    row("barcode_truesign_remain", {{"uuid", u("btr3")}, {"gtin", "0460000000001"}, {"legal_entity_uuid", u("le2")}, {"remain_quantity", 100}});

    // Menu groups, discounts and their rules.
    row("menu_group", {{"uuid", u("mgBeer")}, {"name", "Пиво"}, {"is_to_all", 0}});
    row("menu_group", {{"uuid", u("mgDrinks")}, {"name", "Напитки"}, {"is_to_all", 0}});
    row("menu_group", {{"uuid", u("mgAll")}, {"name", "Всё"}, {"is_to_all", 1}});
    const auto rule = [&](const char *uuid, const char *ownerType, const QString &owner, const QVariant &menuUuid,
                          const QVariant &recipeUuid, int include, const QVariant &deletedAt) {
        row("menu_group_rule", {{"uuid", u(uuid)}, {"owner_type", ownerType}, {"owner_uuid", owner}, {"menu_uuid", menuUuid},
                                {"recipe_uuid", recipeUuid}, {"is_include", include}, {"deleted_at", deletedAt}});
    };
    rule("rule1", "menu", u("mgBeer"), u("m1"), null, 1, null);
    rule("rule2", "menu", u("mgDrinks"), u("m6"), null, 1, null);
    rule("rule3", "discount", u("d10"), u("m2"), null, 1, null);
    rule("rule4", "discount", u("d10"), u("m1"), null, 1, removed);
    rule("rule5", "discount", u("d10"), u("m3"), null, 0, null);
    rule("rule6", "n_plus_one_reward", u("d11"), u("m6"), null, 1, null);
    rule("rule7", "discount", u("d12"), u("m2"), u("re1"), 1, null);
    rule("rule8", "discount", u("d14"), u("m2"), null, 1, null);
    rule("rule9", "discount", u("d21"), u("m2"), u("re2"), 1, null);
    rule("rule10", "discount", u("d21"), u("m1"), null, 1, null);
    rule("rule11", "menu_tag_group", u("g2"), u("m2"), null, 1, null);
    const auto discount = [&](int id, const char *type, const char *name, const QVariantMap &values) {
        row("discount", merged(QVariantMap{{"id", id}, {"uuid", uuid(QStringLiteral("d%1").arg(id))}, {"type", type}, {"name", name},
                                           {"is_active", 1}, {"created_at", created}}, values));
    };
    discount(10, "n_plus_one", "Два бургера", {{"n_plus_one_quantity", 2}, {"reward_menu_group_uuid", u("mgDrinks")}, {"percent", 10000}});
    discount(11, "n_plus_one", "Пивная", {{"n_plus_one_quantity", 3}, {"menu_group_uuid", u("mgBeer")}, {"sum", 5000}});
    discount(12, "n_plus_one", "Третий бургер", {{"n_plus_one_quantity", 3}, {"is_active", 0}});
    discount(13, "n_plus_one", "Удалённая", {{"n_plus_one_quantity", 5}, {"is_to_all", 1}, {"deleted_at", removed}});
    discount(14, "n_plus_one", "Без числа", {{"n_plus_one_quantity", null}});
    discount(15, "n_plus_one", "Любая", {{"n_plus_one_quantity", 3}, {"menu_group_uuid", u("mgAll")}});
    discount(20, "percent", "Скидка на всё", {{"percent", 1000}, {"menu_group_uuid", u("mgAll")}});
    discount(21, "percent", "Ступени", {{"percent", 200}, {"is_steps", 1}});
    discount(22, "percent", "Клубная", {{"percent", 500}});
    const auto step = [&](int id, int discountId, int upAmount, int percent, const QVariant &deletedAt) {
        row("discount_step", {{"id", id}, {"discount_id", discountId}, {"step", id}, {"up_amount", upAmount},
                              {"percent", percent}, {"deleted_at", deletedAt}});
    };
    step(1, 21, 250, 300, null);
    step(2, 21, 600, 500, null);
    step(3, 21, 900, 700, removed);
    step(4, 22, 0, 900, null);

    // Guests and their n+1 counters.
    const auto client = [&](int id, const QVariantMap &values) {
        row("client", merged(QVariantMap{{"id", id}, {"uuid", uuid(QStringLiteral("c%1").arg(id))}, {"is_active", 1}, {"created_at", created}}, values));
    };
    client(1, {{"firstname", "Анна"}, {"card_number", "1001"}, {"phone_number", "+79990000001"}, {"discount_id", 22}});
    client(2, {{"firstname", "Борис"}, {"card_number", "1002"}, {"is_active", 0}});
    client(3, {{"firstname", "Вера"}, {"card_number", "1003"}, {"deleted_at", removed}});
    client(4, {{"firstname", "Глеб"}, {"card_number", "O'Brien 1"}, {"phone_number", "555"}});
    client(5, {{"firstname", "Дина"}, {"discount_id", 999}});
    const auto counter = [&](const char *uuid, const QString &discountUuid, const QVariant &remain, const QVariant &deletedAt) {
        row("n_plus_one_to_client", {{"uuid", u(uuid)}, {"client_uuid", u("c1")}, {"discount_uuid", discountUuid},
                                     {"total_quantity", 3}, {"remain_quantity", remain}, {"deleted_at", deletedAt}});
    };
    counter("nc1", u("d10"), 1, null);
    counter("nc2", u("d11"), 2, null);
    counter("nc3", u("d11"), 5, null);
    counter("nc4", u("missing"), null, null);
    counter("nc5", u("d12"), 4, removed);

    // Means of payment, departments, order statuses.
    const auto paymentType = [&](int id, const char *type, int active, const QVariant &deletedAt) {
        row("payment_type", {{"id", id}, {"type", type}, {"name", type}, {"is_active", active}, {"icon", ""}, {"deleted_at", deletedAt}});
    };
    paymentType(5, "cash", 1, null);
    paymentType(2, "cashless", 1, null);
    paymentType(9, "cash", 0, null);
    paymentType(7, "cash", 1, removed);
    row("department", {{"id", 1}, {"name", "Кухня"}});
    row("department", {{"id", 2}, {"name", "Бар"}, {"deleted_at", removed}});
    row("order_status", {{"id", 1}, {"name", "new"}, {"title", "Новый"}, {"is_active", 0}});
    row("order_status", {{"id", 2}, {"name", "accepted"}, {"title", "Принят"}, {"is_active", 1}});
    row("order_status", {{"id", 3}, {"name", "cooking"}, {"title", "Готовится"}, {"is_active", 1}});

    // Taps and kegs: tap 4 has only a removed keg, tap 5 only a used-up one, tap 3 is removed.
    const auto tap = [&](int id, const QVariant &deletedAt) {
        row("tap", {{"id", id}, {"name", QStringLiteral("Кран %1").arg(id)}, {"created_by", 1}, {"created_at", created}, {"updated_at", 1765000000}, {"deleted_at", deletedAt}});
    };
    tap(1, null);
    tap(2, null);
    tap(3, removed);
    tap(4, null);
    tap(5, null);
    const auto keg = [&](int id, const QVariant &tapId, double quantity, double used, const QVariantMap &values) {
        row("keg", merged(QVariantMap{{"id", id}, {"uuid", uuid(QStringLiteral("k%1").arg(id))}, {"menu_id", 1}, {"tap_id", tapId},
                                      {"quantity", quantity}, {"used_quantity", used}, {"created_at", created}}, values));
    };
    keg(1, 1, 50, 10, {{"rotted_at", at("20:00")}, {"expired_at", at("22:00")}});
    keg(2, 2, 30, 5, {{"rotted_at", at("21:00")}});
    keg(3, 4, 50, 0, {{"deleted_at", removed}});
    keg(4, null, 20, 0, {});
    keg(5, 5, 10, 10, {});
    row("keg_action", {{"id", 1}, {"uuid", u("ka1")}, {"keg_uuid", u("k1")}, {"type", "connect"}, {"tap_id", "1"}, {"quantity", 50}, {"created_at", created}});
    row("keg_action", {{"id", 2}, {"uuid", u("ka2")}, {"keg_uuid", u("k1")}, {"type", "disconnect"}, {"created_at", created}, {"deleted_at", removed}});

    // Tables and bookings.
    row("table", {{"id", 1}, {"uuid", u("t1")}, {"name", "Стол 1"}, {"max_guests", 4}});
    row("table", {{"id", 2}, {"uuid", u("t2")}, {"name", "Стол 2"}, {"max_guests", 2}, {"deleted_at", removed}});
    row("table_booking", {{"uuid", u("tb1")}, {"name", "Иванов"}, {"number_guests", 3}, {"created_at", created}});
    row("table_booking", {{"uuid", u("tb2")}, {"name", "Петров"}, {"created_at", created}, {"deleted_at", removed}});
    row("table_booking_to_table", {{"uuid", u("tbt1")}, {"table_booking_uuid", u("tb1")}, {"table_uuid", u("t1")}, {"created_at", created}});
    row("table_booking_to_table", {{"uuid", u("tbt2")}, {"table_booking_uuid", u("tb1")}, {"table_uuid", u("t2")}, {"created_at", created}});
    row("table_booking_to_table", {{"uuid", u("tbt3")}, {"table_booking_uuid", u("tb1")}, {"table_uuid", u("t1")}, {"created_at", created}, {"deleted_at", removed}});

    // Menu tags: g1 for everything, g2 for the burger only, g3 removed.
    row("menu_tag_group", {{"uuid", u("g1")}, {"name", "Подача"}, {"is_to_all", 1}, {"sort_position", 1}});
    row("menu_tag_group", {{"uuid", u("g2")}, {"name", "Прожарка"}, {"is_to_all", 0}, {"sort_position", 2}});
    row("menu_tag_group", {{"uuid", u("g3")}, {"name", "Старая"}, {"is_to_all", 1}, {"deleted_at", removed}});
    const auto tag = [&](const char *uuid, const char *group, const char *name, const QVariant &sort, const QVariant &deletedAt) {
        row("menu_tag", {{"uuid", u(uuid)}, {"menu_tag_group_uuid", u(group)}, {"name", name}, {"sort_position", sort}, {"deleted_at", deletedAt}});
    };
    tag("tg1", "g1", "Сразу", 2, null);
    tag("tg2", "g1", "Позже", 1, null);
    tag("tg3", "g1", "Никогда", 0, removed);
    tag("tg4", "g2", "Medium", null, null);
    tag("tg5", "g2", "Medium rare", 0, null);
    tag("tg6", "g3", "Старый", 0, null);

    // Orders: o1 with a shift; o2 without one, billed from its unpaid pre-payment receipts.
    row("order", {{"uuid", u("o1")}, {"shift_uuid", u("s1")}, {"created_at", created}});
    row("order", {{"uuid", u("o2")}, {"shift_uuid", ""}, {"created_at", created}});
    const auto receipt = [&](const char *uuid, const char *order, const char *type, int paid) {
        row("receipt", {{"uuid", u(uuid)}, {"order_uuid", u(order)}, {"type", type}, {"is_paid", paid}, {"created_at", created}});
    };
    receipt("r1", "o1", "full", 0);
    receipt("r2", "o1", "advance", 0);
    receipt("r3", "o1", "full", 1);
    receipt("r4", "o2", "pre_payment", 0);
    receipt("r5", "o2", "pre_payment", 1);
    int itemId = 0;
    const auto item = [&](const char *uuid, const char *receipt, int menuId, const char *time, const QVariantMap &values) {
        row("receipt_item", merged(QVariantMap{{"id", ++itemId}, {"uuid", u(uuid)}, {"receipt_uuid", u(receipt)}, {"menu_id", menuId},
                                               {"recipe_id", 0}, {"quantity", 1}, {"menu_price", 25000}, {"recipe_price", 0}, {"price", 25000},
                                               {"total", 25000}, {"service_fee_amount", 0}, {"discount_receipt", 0}, {"discount_id", 0},
                                               {"discount_base_percent", 0}, {"status", "pending"}, {"created_at", at(QString::fromLatin1(time))}}, values));
    };
    item("i1", "r1", 1, "10:01", {{"markcode", "MDEwNDYwMDAwMDAwMDAwMQ=="}});
    item("i2", "r1", 1, "10:02", {});
    item("i3", "r3", 1, "10:03", {});
    item("i4", "r1", 2, "10:04", {{"recipe_id", 1}, {"menu_price", 45000}, {"price", 45000}, {"total", 1000}, {"status", "ready"}, {"comment", "Без соли"}});
    item("i5", "r1", 2, "10:05", {{"recipe_id", 1}, {"menu_price", 45000}, {"price", 45000}, {"quantity", 2}, {"total", 1999}, {"status", "preparing"}});
    item("i6", "r1", 2, "10:06", {{"recipe_id", 1}, {"menu_price", 45000}, {"price", 50000}, {"total", 50000}, {"is_recipe_change", 1}, {"discount_id", 10}});
    item("i7", "r1", 3, "10:07", {{"quantity", 0.5}, {"menu_price", 60000}, {"price", 60000}, {"total", 30000}});
    item("i8", "r1", 1, "10:08", {{"deleted_at", removed}});
    item("i9", "r1", 1, "10:09", {{"return_uuid", u("ret1")}});
    item("i10", "r2", 1, "10:10", {});
    item("i11", "r4", 6, "10:11", {{"menu_price", 15000}, {"price", 15000}, {"total", 15000}});
    item("i12", "r5", 6, "10:12", {});
    const auto modifier = [&](int id, const char *uuid, const QVariantMap &values) {
        row("receipt_item_recipe_change", merged(QVariantMap{{"id", id}, {"uuid", u(uuid)}, {"receipt_item_uuid", u("i6")}, {"quantity", 1}, {"created_at", created}}, values));
    };
    modifier(1, "rirc1", {{"recipe_change_to_id", 1}, {"price", 5000}, {"is_removed", 0}});
    modifier(2, "rirc2", {{"is_removed", 1}, {"removed_nomenclature_uuid", u("n3")}, {"removed_nomenclature_recipe_uuid", u("re5")}});
    modifier(3, "rirc3", {{"recipe_change_to_id", 2}, {"price", 3000}, {"is_removed", 0}, {"deleted_at", removed}});
    const auto itemTag = [&](const char *uuid, const char *item, const char *tag, const char *name, const QVariant &deletedAt) {
        row("receipt_item_tag", {{"uuid", u(uuid)}, {"receipt_item_uuid", u(item)}, {"menu_tag_uuid", u(tag)}, {"name", name},
                                 {"created_at", created}, {"deleted_at", deletedAt}});
    };
    itemTag("rit1", "i4", "tg1", "Сразу", null);
    itemTag("rit2", "i4", "tg2", "Позже", removed);
    itemTag("rit3", "i4", "tg6", "Старый", null);
    itemTag("rit4", "i1", "tg4", "Medium", null);

    // Kitchen times of i4: the live record, an older one and a removed newer one.
    const auto statusAt = [&](int id, const char *uuid, int createdAt, const QVariant &deletedAt) {
        row("receipt_item_status_at", {{"id", id}, {"uuid", u(uuid)}, {"receipt_item_uuid", u("i4")},
                                       {"preparing_at", at("10:20")}, {"created_at", createdAt}, {"updated_at", createdAt},
                                       {"deleted_at", deletedAt}});
    };
    statusAt(1, "sa0", 50, null);
    statusAt(2, "sa1", 100, null);
    statusAt(3, "sa2", 200, removed);
    return ok;
}

} // namespace TestSupport
