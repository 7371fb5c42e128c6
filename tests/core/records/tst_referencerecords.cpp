// Records mapped by hand from their rows: missing, NULL and mistyped columns, dates in
// both stored forms, validity by id, and the user's name and equality.
#include "models/entity/barcode.h"
#include "models/entity/chzlog.h"
#include "models/entity/department.h"
#include "models/entity/financecategory.h"
#include "models/entity/hall.h"
#include "models/entity/legalentity.h"
#include "models/entity/menucategories.h"
#include "models/entity/nomenclature.h"
#include "models/entity/orderstatus.h"
#include "models/entity/paymenttype.h"
#include "models/entity/recipe.h"
#include "models/entity/recipechange.h"
#include "models/entity/recipechangeto.h"
#include "models/entity/recipeitem.h"
#include "models/entity/table.h"
#include "models/entity/user.h"
#include "models/entity/warehousewriteoffreason.h"

#include "recordrows.h"

#include <QtTest>

using TestSupport::RecordRows;

namespace {

QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// The fields a test row may name, per record.
QVariantMap fieldsOf(const OrderStatus &r)
{
    return {{"id", r.id}, {"name", r.name}, {"title", r.title}, {"color", r.color},
            {"is_active", r.is_active}, {"created_at", r.created_at}, {"updated_at", r.updated_at}};
}
QVariantMap fieldsOf(const Hall &r) { return {{"id", r.id}, {"uuid", r.uuid}, {"name", r.name}}; }
QVariantMap fieldsOf(const Table &r)
{
    return {{"id", r.id}, {"uuid", r.uuid}, {"hall_uuid", r.hall_uuid}, {"name", r.name}, {"x", r.x},
            {"y", r.y}, {"width", r.width}, {"height", r.height}, {"shape", r.shape}, {"max_guests", r.max_guests}};
}
QVariantMap fieldsOf(const MenuCategories &r)
{
    return {{"id", r.id}, {"uuid", r.uuid}, {"parent_id", r.parent_id}, {"name", r.name},
            {"sort_position", r.sort_position}, {"created_at", r.created_at}, {"deleted_at", r.deleted_at}};
}
QVariantMap fieldsOf(const PaymentType &r)
{
    return {{"id", r.id}, {"type", r.type}, {"name", r.name}, {"is_fiscal", r.is_fiscal},
            {"is_active", r.is_active}, {"created_at", r.created_at}};
}
QVariantMap fieldsOf(const Department &r)
{
    return {{"id", r.id}, {"name", r.name}, {"created_at", r.created_at}, {"deleted_at", r.deleted_at}};
}
QVariantMap fieldsOf(const FinanceCategory &r)
{
    return {{"id", r.id}, {"parent_id", r.parent_id}, {"is_active", r.is_active},
            {"allow_expense", r.allow_expense}};
}
QVariantMap fieldsOf(const WarehouseWriteoffReason &r)
{
    return {{"id", r.id}, {"uuid", r.uuid}, {"for_writeoff", r.for_writeoff},
            {"for_receipt_item", r.for_receipt_item}};
}
QVariantMap fieldsOf(const LegalEntity &r)
{
    return {{"id", r.id}, {"uuid", r.uuid}, {"inn", r.inn}, {"kpp", r.kpp}};
}
QVariantMap fieldsOf(const Barcode &r)
{
    return {{"id", r.id}, {"menu_id", r.menu_id}, {"barcode", r.barcode}, {"recipe_uuid", r.recipe_uuid},
            {"created_at", r.created_at}};
}
QVariantMap fieldsOf(const User &r)
{
    return {{"id", r.id}, {"firstname", r.firstname}, {"pin", r.pin}, {"is_active", r.is_active},
            {"inn", r.inn}, {"tip_code", r.tip_code}, {"created_at", r.created_at},
            {"deleted_at", r.deleted_at}};
}

QVariantMap fieldsOf(const Nomenclature &r)
{
    return {{"id", r.id}, {"uuid", r.uuid}, {"category_id", r.category_id}, {"type", r.type}, {"name", r.name},
            {"sale_specification", r.sale_specification}, {"default_quantity", r.default_quantity},
            {"default_hot_percent", r.default_hot_percent}, {"description", r.description},
            {"allergens", r.allergens}, {"fat", r.fat}, {"kilocalories", r.kilocalories},
            {"created_at", r.created_at}, {"deleted_at", r.deleted_at}, {"image", r.image},
            {"measurement", r.measurement}, {"measurement_code", r.measurement_code}};
}
QVariantMap fieldsOf(const Recipe &r)
{
    return {{"id", r.id}, {"uuid", r.uuid}, {"nomenclature_id", r.nomenclature_id},
            {"recipe_size_id", r.recipe_size_id}, {"is_default", r.is_default}, {"price", r.price},
            {"quantity", r.quantity}, {"active_from", r.active_from}, {"active_to", r.active_to},
            {"created_at", r.created_at}, {"quantity_in", r.quantity_in},
            {"process_description", r.process_description}};
}
QVariantMap fieldsOf(const RecipeItem &r)
{
    return {{"id", r.id}, {"recipe_id", r.recipe_id}, {"nomenclature_id", r.nomenclature_id},
            {"nomenclature_recipe_id", r.nomenclature_recipe_id}, {"quantity_gross", r.quantity_gross},
            {"quantity", r.quantity}, {"can_remove", r.can_remove}, {"can_modified", r.can_modified},
            {"max_quantity", r.max_quantity}, {"prepare_description", r.prepare_description},
            {"updated_at", r.updated_at}};
}
QVariantMap fieldsOf(const RecipeChange &r)
{
    return {{"id", r.id}, {"uuid", r.uuid}, {"is_required", r.is_required}, {"is_active", r.is_active},
            {"max_steps", r.max_steps}, {"type", r.type}, {"created_at", r.created_at}};
}
QVariantMap fieldsOf(const RecipeChangeTo &r)
{
    return {{"id", r.id}, {"recipe_change_id", r.recipe_change_id}, {"step_quantity", r.step_quantity},
            {"is_sub_free", r.is_sub_free}, {"is_active", r.is_active}, {"price", r.price},
            {"created_at", r.created_at}};
}

template <class Record>
QVariantMap readFields(const QSqlQuery &query)
{
    Record record;
    record.fromSqlQuery(query);
    QVariantMap fields = fieldsOf(record);
    fields.insert(QStringLiteral("valid"), record.isValid());
    fields.insert(QStringLiteral("table"), record.tableName());
    return fields;
}

using FieldReader = QVariantMap (*)(const QSqlQuery &);

} // namespace

Q_DECLARE_METATYPE(FieldReader)

class TestReferenceRecords : public QObject
{
    Q_OBJECT

private slots:
    void readsRow_data();
    void readsRow();
    void defaults();
    void fullName_data();
    void fullName();
    void userEquality();
    void markingCheckLog();
    void saleClasses_data();
    void saleClasses();
    void catalogueCopies();

private:
    RecordRows m_rows;
};

void TestReferenceRecords::readsRow_data()
{
    QTest::addColumn<FieldReader>("read");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QVariantMap>("expected");

    QTest::newRow("order status: NULL is_active is inactive, seconds read as UTC")
        << &readFields<OrderStatus>
        << "SELECT 4 AS id, 'new' AS name, NULL AS is_active, 1712345678 AS created_at"
        << QVariantMap{{"id", 4}, {"name", "new"}, {"is_active", false},
                       {"created_at", utc("2024-04-05T19:34:38.000Z")}, {"updated_at", QDateTime()},
                       {"valid", true}, {"table", "order_status"}};
    QTest::newRow("order status: a name without id is not valid")
        << &readFields<OrderStatus> << "SELECT 0 AS id, 'new' AS name"
        << QVariantMap{{"valid", false}};
    QTest::newRow("hall: NULL id is not valid whatever else it holds")
        << &readFields<Hall> << "SELECT NULL AS id, 'u1' AS uuid, 'Main' AS name"
        << QVariantMap{{"id", 0}, {"uuid", "u1"}, {"valid", false}, {"table", "hall"}};
    QTest::newRow("table: real and integer sizes, free shape, missing max_guests")
        << &readFields<Table>
        << "SELECT 2 AS id, 'h1' AS hall_uuid, 12.5 AS x, '7.25' AS y, 3 AS width, NULL AS height, 'полукруг' AS shape"
        << QVariantMap{{"x", 12.5}, {"y", 7.25}, {"width", 3.0}, {"height", 0.0}, {"shape", "полукруг"},
                       {"max_guests", 0}, {"uuid", ""}, {"valid", true}, {"table", "table"}};
    QTest::newRow("menu category: parent_id as text of digits, seconds, extra count column")
        << &readFields<MenuCategories>
        << "SELECT 9 AS id, 'c9' AS uuid, '12' AS parent_id, 1234567890 AS created_at, 5 AS menu_count"
        << QVariantMap{{"parent_id", 12}, {"created_at", utc("2009-02-13T23:31:30.000Z")},
                       {"deleted_at", QDateTime()}, {"valid", true}, {"table", "menu_category"}};
    QTest::newRow("menu category: parent_id text that is no number, uuid without id")
        << &readFields<MenuCategories> << "SELECT NULL AS id, 'c9' AS uuid, 'root' AS parent_id"
        << QVariantMap{{"parent_id", 0}, {"uuid", "c9"}, {"valid", false}};
    QTest::newRow("payment type: NULL is_active, is_fiscal 1")
        << &readFields<PaymentType> << "SELECT 1 AS id, 'cash' AS type, NULL AS is_active, 1 AS is_fiscal"
        << QVariantMap{{"is_active", false}, {"is_fiscal", true}, {"type", "cash"}, {"table", "payment_type"}};
    QTest::newRow("payment type: missing is_active column reads inactive, not the default")
        << &readFields<PaymentType> << "SELECT 1 AS id, 5 AS name"
        << QVariantMap{{"is_active", false}, {"name", "5"}};
    QTest::newRow("department: no deleted_at column, ISO created_at")
        << &readFields<Department> << "SELECT 3 AS id, 'Бар' AS name, '2024-05-15T09:09:53.120Z' AS created_at"
        << QVariantMap{{"name", "Бар"}, {"created_at", utc("2024-05-15T09:09:53.120Z")},
                       {"deleted_at", QDateTime()}, {"table", "department"}};
    QTest::newRow("finance category: flags from integers, parent NULL")
        << &readFields<FinanceCategory>
        << "SELECT 5 AS id, NULL AS parent_id, 1 AS is_active, 0 AS allow_expense, 1 AS allow_in_terminal"
        << QVariantMap{{"parent_id", 0}, {"is_active", true}, {"allow_expense", false},
                       {"table", "finance_category"}};
    QTest::newRow("write-off reason: uuid with NULL id is not valid, flags read as given")
        << &readFields<WarehouseWriteoffReason>
        << "SELECT NULL AS id, 'r1' AS uuid, 0 AS for_writeoff, 1 AS for_receipt_item"
        << QVariantMap{{"valid", false}, {"for_writeoff", false}, {"for_receipt_item", true},
                       {"table", "warehouse_writeoff_reason"}};
    QTest::newRow("legal entity: numeric inn reads as its decimal text")
        << &readFields<LegalEntity> << "SELECT 0 AS id, 'le1' AS uuid, 7701234567 AS inn, NULL AS kpp"
        << QVariantMap{{"inn", "7701234567"}, {"kpp", ""}, {"valid", false}, {"table", "legal_entity"}};
    QTest::newRow("barcode: thirteen digits as bytes, fractional seconds dropped")
        << &readFields<Barcode>
        << "SELECT 8 AS id, 4 AS menu_id, '4600000000017' AS barcode, 1234567890.75 AS created_at"
        << QVariantMap{{"barcode", QByteArray("4600000000017")}, {"menu_id", 4},
                       {"created_at", utc("2009-02-13T23:31:30.000Z")}, {"table", "barcode"}};
    QTest::newRow("barcode: negative and non-numeric dates are unset")
        << &readFields<Barcode> << "SELECT 8 AS id, -5 AS created_at"
        << QVariantMap{{"created_at", QDateTime()}, {"barcode", QByteArray()}};
    QTest::newRow("barcode: text that is no date is unset")
        << &readFields<Barcode> << "SELECT 8 AS id, 'abc' AS created_at"
        << QVariantMap{{"created_at", QDateTime()}};
    QTest::newRow("user: NULL is_active is inactive, seconds and ISO dates")
        << &readFields<User>
        << "SELECT 7 AS id, 'Иван' AS firstname, '0042' AS pin, NULL AS is_active, "
           "1715764193 AS created_at, '2024-06-01T08:00:00.500Z' AS deleted_at"
        << QVariantMap{{"pin", "0042"}, {"is_active", false}, {"inn", ""}, {"tip_code", ""},
                       {"created_at", utc("2024-05-15T09:09:53.000Z")},
                       {"deleted_at", utc("2024-06-01T08:00:00.500Z")}, {"valid", true},
                       {"table", "user_general"}};
    QTest::newRow("user: a numeric pin keeps its digits as text")
        << &readFields<User> << "SELECT 7 AS id, 1234 AS pin, 1 AS is_active"
        << QVariantMap{{"pin", "1234"}, {"is_active", true}};
    QTest::newRow("nomenclature: every column, a fractional quantity read whole, numbers as text")
        << &readFields<Nomenclature>
        << "SELECT 12 AS id, 'n12' AS uuid, '4' AS category_id, 'goods' AS type, 'Пиво' AS name, "
           "'keg_alcohol' AS sale_specification, 2.25 AS default_quantity, 30 AS default_hot_percent, "
           "'Светлое' AS description, 'глютен' AS allergens, '2.5' AS fat, 43.1 AS kilocalories, "
           "86400 AS created_at, 'pic.png' AS image, 'л' AS measurement, '112' AS measurement_code, "
           "5 AS base_price"
        << QVariantMap{{"id", 12}, {"uuid", "n12"}, {"category_id", 4}, {"type", "goods"}, {"name", "Пиво"},
                       {"sale_specification", "keg_alcohol"}, {"default_quantity", 2}, {"default_hot_percent", 30},
                       {"description", "Светлое"}, {"allergens", "глютен"}, {"fat", 2.5}, {"kilocalories", 43.1},
                       {"created_at", utc("1970-01-02T00:00:00.000Z")}, {"deleted_at", QDateTime()},
                       {"image", "pic.png"}, {"measurement", "л"}, {"measurement_code", "112"}, {"valid", true},
                       {"table", "nomenclature"}};
    QTest::newRow("nomenclature: NULL id with a uuid is not valid; zero and bad dates are unset")
        << &readFields<Nomenclature> << "SELECT NULL AS id, 'n1' AS uuid, 0 AS created_at, 'abc' AS deleted_at"
        << QVariantMap{{"id", 0}, {"valid", false}, {"created_at", QDateTime()}, {"deleted_at", QDateTime()}};
    QTest::newRow("recipe: validity seconds truncated toward zero, ISO text read as its instant")
        << &readFields<Recipe>
        << "SELECT 3 AS id, 'r3' AS uuid, 7 AS nomenclature_id, 2 AS recipe_size_id, 1 AS is_default, "
           "25000 AS price, 0.5 AS quantity, -12.7 AS active_from, '2024-05-01T00:00:00.250Z' AS active_to, "
           "'2024-05-01T09:30:00.000Z' AS created_at, 2.5 AS quantity_in, 'Взбить' AS process_description, "
           "1 AS is_active"
        << QVariantMap{{"id", 3}, {"nomenclature_id", 7}, {"recipe_size_id", 2}, {"is_default", true},
                       {"price", 25000}, {"quantity", 0.5}, {"active_from", -12.0}, {"active_to", 1714521600.0},
                       {"created_at", utc("2024-05-01T09:30:00.000Z")}, {"quantity_in", 2.5},
                       {"process_description", "Взбить"}, {"valid", true}, {"table", "recipe"}};
    QTest::newRow("recipe: fractional seconds, NULL and text that is no number")
        << &readFields<Recipe> << "SELECT 3 AS id, 1700000000.9 AS active_from, 'abc' AS active_to"
        << QVariantMap{{"active_from", 1700000000.0}, {"active_to", 0.0}};
    QTest::newRow("recipe: NULL and empty validity read as 0")
        << &readFields<Recipe> << "SELECT NULL AS id, NULL AS active_from, '' AS active_to"
        << QVariantMap{{"active_from", 0.0}, {"active_to", 0.0}, {"valid", false}};
    QTest::newRow("recipe item: quantities as doubles, NULL flags and own recipe read as empty")
        << &readFields<RecipeItem>
        << "SELECT 5 AS id, 3 AS recipe_id, 12 AS nomenclature_id, NULL AS nomenclature_recipe_id, "
           "0.15 AS quantity_gross, 1.5 AS quantity, NULL AS can_remove, 1 AS can_modified, "
           "'3' AS max_quantity, 'Нарезать' AS prepare_description, '2024-05-01T09:30:00.000Z' AS updated_at"
        << QVariantMap{{"id", 5}, {"recipe_id", 3}, {"nomenclature_id", 12}, {"nomenclature_recipe_id", 0},
                       {"quantity_gross", 0.15}, {"quantity", 1.5}, {"can_remove", false}, {"can_modified", true},
                       {"max_quantity", 3.0}, {"prepare_description", "Нарезать"},
                       {"updated_at", utc("2024-05-01T09:30:00.000Z")}, {"valid", true}, {"table", "recipe_item"}};
    QTest::newRow("recipe item: NULL id is not valid")
        << &readFields<RecipeItem> << "SELECT NULL AS id, 3 AS recipe_id"
        << QVariantMap{{"id", 0}, {"valid", false}};
    QTest::newRow("modifier group: NULL is_active is active, fractional seconds dropped")
        << &readFields<RecipeChange>
        << "SELECT 4 AS id, 'g4' AS uuid, NULL AS is_active, 1 AS is_required, 3 AS max_steps, "
           "'change' AS type, 86400.5 AS created_at, 'x' AS menu_group_uuid"
        << QVariantMap{{"is_active", true}, {"is_required", true}, {"max_steps", 3}, {"type", "change"},
                       {"created_at", utc("1970-01-02T00:00:00.000Z")}, {"valid", true}, {"table", "recipe_change"}};
    QTest::newRow("modifier group: is_active 0 is inactive, NULL id not valid")
        << &readFields<RecipeChange> << "SELECT NULL AS id, 0 AS is_active, 0 AS created_at"
        << QVariantMap{{"is_active", false}, {"valid", false}, {"created_at", QDateTime()}};
    QTest::newRow("modifier choice: NULL is_active is active, step as double")
        << &readFields<RecipeChangeTo>
        << "SELECT 9 AS id, 4 AS recipe_change_id, 0.5 AS step_quantity, 1 AS is_sub_free, NULL AS is_active, "
           "4500 AS price, 'abc' AS created_at"
        << QVariantMap{{"recipe_change_id", 4}, {"step_quantity", 0.5}, {"is_sub_free", true}, {"is_active", true},
                       {"price", 4500}, {"created_at", QDateTime()}, {"valid", true}, {"table", "recipe_change_to"}};
    QTest::newRow("modifier choice: is_active 0 is inactive")
        << &readFields<RecipeChangeTo> << "SELECT 9 AS id, 0 AS is_active"
        << QVariantMap{{"is_active", false}, {"is_sub_free", false}};
    QTest::newRow("user: id 0 is not valid whatever its other columns")
        << &readFields<User> << "SELECT 0 AS id, 'Иван' AS firstname, '1111' AS pin, 1 AS is_active"
        << QVariantMap{{"valid", false}};
}

void TestReferenceRecords::readsRow()
{
    QFETCH(FieldReader, read);
    QFETCH(QString, select);
    QFETCH(QVariantMap, expected);

    const QVariantMap actual = read(m_rows.firstRow(select));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QVERIFY2(actual.contains(it.key()), qPrintable(it.key()));
        QVERIFY2(actual.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1: got %2, want %3")
                                .arg(it.key(), actual.value(it.key()).toString(), it.value().toString())));
    }
}

void TestReferenceRecords::defaults()
{
    QVERIFY(!PaymentType().isValid());
    QVERIFY(PaymentType().is_active);
    QVERIFY(!PaymentType().is_fiscal);
    QVERIFY(WarehouseWriteoffReason().for_writeoff);
    QVERIFY(!WarehouseWriteoffReason().for_receipt_item);
    QVERIFY(!User().isValid());
    QVERIFY(User().is_active);
    QVERIFY(!Hall().isValid());
    QVERIFY(!Table().isValid());

    // A reader overwrites every field: a second row without the columns empties them.
    User user;
    user.fromSqlQuery(m_rows.firstRow("SELECT 7 AS id, 'Иван' AS firstname, 1 AS is_active"));
    user.fromSqlQuery(m_rows.firstRow("SELECT 8 AS id"));
    QCOMPARE(user.firstname, QString());
    QCOMPARE(user.is_active, false);
}

void TestReferenceRecords::fullName_data()
{
    QTest::addColumn<QString>("lastname");
    QTest::addColumn<QString>("firstname");
    QTest::addColumn<QString>("patronymic");
    QTest::addColumn<QString>("expected");

    QTest::newRow("all three") << "A" << "B" << "C" << "A B C";
    QTest::newRow("no first name keeps two blanks") << "A" << "" << "C" << "A  C";
    QTest::newRow("first name only") << "" << "B" << "" << "B";
    QTest::newRow("no name at all") << "" << "" << "" << "";
    QTest::newRow("placeholders in a name are kept") << "%2" << "%3" << "x" << "%2 %3 x";
}

void TestReferenceRecords::fullName()
{
    QFETCH(QString, lastname);
    QFETCH(QString, firstname);
    QFETCH(QString, patronymic);
    QFETCH(QString, expected);

    User user;
    user.lastname = lastname;
    user.firstname = firstname;
    user.patronymic = patronymic;
    QCOMPARE(user.fullName(), expected);
}

void TestReferenceRecords::userEquality()
{
    User held;
    held.id = 7;
    held.updated_at = QDateTime::fromSecsSinceEpoch(1715764193, Qt::UTC);
    held.firstname = QStringLiteral("Иван");

    User renamed = held;
    renamed.firstname = QStringLiteral("Пётр");
    QVERIFY(held == renamed);

    User changed = held;
    changed.updated_at = held.updated_at.addSecs(1);
    QVERIFY(!(held == changed));

    // The same instant in another zone is the same revision.
    User otherZone = held;
    otherZone.updated_at = held.updated_at.toOffsetFromUtc(3 * 3600);
    QVERIFY(held == otherZone);
}

void TestReferenceRecords::markingCheckLog()
{
    const ChzLog entry(QStringLiteral("req-1"), -5, QStringLiteral("  0104'60 \t"), QString(), QString());
    QCOMPARE(entry.code, QStringLiteral("0104'60"));
    QCOMPARE(entry.req_timestamp, QStringLiteral("-5"));
    QCOMPARE(entry.tableName(), QStringLiteral("chz_logs"));
    QCOMPARE(entry.sqlValues(), QStringLiteral("('req-1', '-5', '0104''60', NULL, NULL, 0)"));
    QCOMPARE(entry.toJson().value("inst"), QJsonValue(QString()));

    ChzLog noCode(QStringLiteral("r"), QStringLiteral("1"), QString(), QStringLiteral(" i "), QStringLiteral("v"));
    QCOMPARE(noCode.sqlValues(), QStringLiteral("('r', '1', '', ' i ', 'v', 0)"));

    // The statement the log model builds stores the code unchanged.
    m_rows.exec("CREATE TABLE IF NOT EXISTS chz_logs (req_id TEXT PRIMARY KEY,req_timestamp TEXT NOT NULL,"
                "code TEXT NOT NULL,inst TEXT,version TEXT,is_sync INTEGER NOT NULL)");
    m_rows.exec(QStringLiteral("INSERT INTO `%1` (%2) VALUES %3;")
                    .arg(entry.tableName(), entry.columns().join(QLatin1String(", ")), entry.sqlValues()));
    ChzLog stored;
    stored.fromSqlQuery(m_rows.firstRow("SELECT * FROM chz_logs WHERE req_id = 'req-1'"));
    QCOMPARE(stored.code, QStringLiteral("0104'60"));
    QCOMPARE(stored.inst, QString());
    QVERIFY(stored.isValid());

    ChzLog fromEmpty;
    fromEmpty.fromJson(QJsonObject{{"is_sync", 1}, {"code", 5}});
    QVERIFY(!fromEmpty.isValid());
    QCOMPARE(fromEmpty.code, QString());
    QVERIFY(!fromEmpty.is_sync);
}


void TestReferenceRecords::saleClasses_data()
{
    QTest::addColumn<QString>("saleClass");
    QTest::addColumn<bool>("keg");
    QTest::addColumn<bool>("alcohol");
    QTest::addColumn<bool>("light");
    QTest::addColumn<bool>("strong");

    QTest::newRow("keg of beer") << "keg_alcohol" << true << true << false << false;
    QTest::newRow("keg of kvass") << "keg_non_alcohol" << true << false << false << false;
    QTest::newRow("light alcohol") << "light_alcohol" << false << true << true << false;
    QTest::newRow("strong alcohol") << "strong_alcohol" << false << true << false << true;
    QTest::newRow("none") << "" << false << false << false << false;
    QTest::newRow("letter case counts") << "Keg_alcohol" << false << false << false << false;
    QTest::newRow("a trailing blank counts") << "keg_alcohol " << false << false << false << false;
}

void TestReferenceRecords::saleClasses()
{
    QFETCH(QString, saleClass);
    Nomenclature product;
    product.sale_specification = saleClass;
    QTEST(product.isKeg(), "keg");
    QTEST(product.isAlcohol(), "alcohol");
    QTEST(product.isLightAlcohol(), "light");
    QTEST(product.isStrongAlcohol(), "strong");
}

void TestReferenceRecords::catalogueCopies()
{
    QVERIFY(!Nomenclature().isValid());
    QVERIFY(!Recipe().isValid());
    QVERIFY(!RecipeItem().isValid());
    QVERIFY(RecipeChange().is_active);
    QVERIFY(RecipeChangeTo().is_active);

    Nomenclature source;
    source.fromSqlQuery(m_rows.firstRow(
        "SELECT 2 AS id, 'Сыр' AS name, 'молоко' AS allergens, '2024-05-01T09:30:00.000Z' AS deleted_at"));
    Nomenclature copy = source;
    QCOMPARE(copy.deleted_at, utc("2024-05-01T09:30:00.000Z"));
    QCOMPARE(copy.allergens, QStringLiteral("молоко"));
    copy.name = QStringLiteral("Другой");
    QCOMPARE(source.name, QStringLiteral("Сыр"));

    // A reader overwrites every field: a second row without the columns empties them.
    RecipeItem item;
    item.fromSqlQuery(m_rows.firstRow("SELECT 5 AS id, 1 AS can_remove, 'Нарезать' AS prepare_description"));
    item.fromSqlQuery(m_rows.firstRow("SELECT 6 AS id"));
    QVERIFY(!item.can_remove);
    QCOMPARE(item.prepare_description, QString());
}

QTEST_GUILESS_MAIN(TestReferenceRecords)
#include "tst_referencerecords.moc"
