// Records mapped by hand from their rows: missing, NULL and mistyped columns, dates in
// both stored forms, validity by id, and the user's name and equality.
#include "models/entity/barcode.h"
#include "models/entity/chzlog.h"
#include "models/entity/department.h"
#include "models/entity/financecategory.h"
#include "models/entity/hall.h"
#include "models/entity/legalentity.h"
#include "models/entity/menucategories.h"
#include "models/entity/orderstatus.h"
#include "models/entity/paymenttype.h"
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

QTEST_GUILESS_MAIN(TestReferenceRecords)
#include "tst_referencerecords.moc"
