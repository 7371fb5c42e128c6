// The synchronised records: their tables and default value groups as peers receive them,
// what their setters put into the journal body, their equalities and their own questions
// (given-to-packaged, marking copy, shift age, task repeat).
#include "models/entity/client.h"
#include "models/entity/kkttask.h"
#include "models/entity/kkttaskraw.h"
#include "models/entity/maxlog.h"
#include "models/entity/menu.h"
#include "models/entity/menugrouprule.h"
#include "models/entity/nplusonetoclient.h"
#include "models/entity/order.h"
#include "models/entity/printertask.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptfiscal.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptitemstatusat.h"
#include "models/entity/receiptitemtag.h"
#include "models/entity/receiptmanual.h"
#include "models/entity/receiptmanualitem.h"
#include "models/entity/receiptpayment.h"
#include "models/entity/shift.h"
#include "models/entity/shiftamount.h"
#include "models/entity/shifttransaction.h"
#include "models/entity/tablebooking.h"
#include "models/entity/tablebookingtotable.h"

#include "recordrows.h"

#include <QJsonDocument>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using TestSupport::RecordRows;

namespace {

using Make = SyncEntityV3 *(*)();
using Change = void (*)(SyncEntityV3 &);
using Compare = bool (*)();

// Gives the data tables one plain function per record type that builds it on the heap. The caller
// owns the result, and the test bodies take it straight into a unique_ptr.
template <class Record>
SyncEntityV3 *make()
{
    return new Record;
}

// The trailing Z makes this a UTC time, so it is the same instant as the 1715764193 seconds used
// in readsRow_data and datesSentAsNumbers_data, whatever the time zone of the machine.
const QDateTime t0 = QDateTime::fromString(QStringLiteral("2024-05-15T09:09:53.000Z"), Qt::ISODateWithMs);

// Malformed JSON does not fail here: fromJson then gives a null document and object() an empty
// object. A typo in a test literal therefore shows up only as a record lacking the fields it
// should have.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// A record as a flow holds it after loading: identity and times, no bits.
template <class Record>
Record loaded(const char *json = "{}")
{
    Record record;
    QJsonObject object = parse(json);
    // The identity goes in after parsing, so it wins over a uuid or time of the same key in the
    // literal. updated_at lies seven seconds after t0, which lets the equality rows set it to t0
    // and get a real difference.
    object.insert(QStringLiteral("uuid"), QStringLiteral("u1"));
    object.insert(QStringLiteral("created_at"), QStringLiteral("2024-05-15T09:09:53.000Z"));
    object.insert(QStringLiteral("updated_at"), QStringLiteral("2024-05-15T09:10:00.000Z"));
    record.fromJson(object);
    return record;
}

// The cast is unchecked. In each data row the type given to make and the type named in the change
// must be the same, otherwise the behaviour is undefined.
template <class Record>
Record &as(SyncEntityV3 &entity)
{
    return static_cast<Record &>(entity);
}

} // namespace

// QTest keeps column values by metatype, so the function pointer types have to be declared before
// addColumn and QFETCH can use them. The macro has to stand at global scope, which is why it comes
// after the unnamed namespace closes.
Q_DECLARE_METATYPE(Make)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Compare)

class TestSyncRecords : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests and pairs each with its table by name: a slot called
    // x_data fills the rows, then x runs once per row. Renaming one of a pair without the other
    // leaves the QFETCH calls without data.
    void defaultValueGroup_data();
    void defaultValueGroup();
    void changedJson_data();
    void changedJson();
    void readsRow_data();
    void readsRow();
    void receivedNullReturnsToTheDefault();
    void datesSentAsNumbers_data();
    void datesSentAsNumbers();
    void writesRowsBack();
    void equality_data();
    void equality();
    void givenToPackaged_data();
    void givenToPackaged();
    void copyMarking();
    void openDurationLevel_data();
    void openDurationLevel();
    void canRepeat_data();
    void canRepeat();

private:
    // Shared by readsRow, which runs bare selects through it, and writesRowsBack, which creates
    // tables and fills them.
    RecordRows m_rows;
};

// Each row fixes what a freshly constructed record writes before any setter runs. The values are
// positional and must line up with columns(), so a new field changes both the count and the place
// in the value group. For the fiscal receipt, nine own values and the closing '','','' for uuid
// and the two times make 12.
void TestSyncRecords::defaultValueGroup_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("columnCount");
    QTest::addColumn<QString>("values");

    QTest::newRow("fiscal receipt") << &make<ReceiptFiscal> << "receipt_fiscal" << 12
        << "(NULL,NULL,NULL,NULL,0,NULL,0,0,0,'','','')";
    QTest::newRow("order") << &make<Order> << "order" << 24
        << "(NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,0,0,0,0,0,0,NULL,NULL,NULL,'','','')";
    QTest::newRow("receipt") << &make<Receipt> << "receipt" << 24
        << "(NULL,NULL,NULL,NULL,NULL,NULL,0,0,0,0,0,0,NULL,NULL,0,0,0,0,NULL,NULL,NULL,'','','')";
    QTest::newRow("receipt payment") << &make<ReceiptPayment> << "receipt_payment" << 11
        << "(NULL,NULL,NULL,NULL,NULL,0,NULL,NULL,'','','')";
    // The value group is split over two adjacent literals that the compiler joins, so the comma
    // ending the first one is part of the expected text.
    QTest::newRow("receipt item") << &make<ReceiptItem> << "receipt_item" << 44
        << "(NULL,NULL,NULL,NULL,0,0,0,NULL,NULL,0,0,0,0,0,0,0,0,0,0,0,0,NULL,0,"
           "NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,0,NULL,'','','')";
    // Not every number starts at 0 here: two of the client's values start at 1, so a blanket zero
    // default would fail this row.
    QTest::newRow("client") << &make<Client> << "client" << 18
        << "(NULL,NULL,NULL,NULL,NULL,NULL,1,0,NULL,NULL,NULL,1,NULL,0,NULL,'','','')";
    QTest::newRow("receipt item tag") << &make<ReceiptItemTag> << "receipt_item_tag" << 7
        << "(NULL,NULL,NULL,NULL,'','','')";
    QTest::newRow("receipt item status times") << &make<ReceiptItemStatusAt> << "receipt_item_status_at" << 9
        << "(NULL,NULL,NULL,NULL,0,NULL,'','','')";
    QTest::newRow("manual receipt") << &make<ReceiptManual> << "receipt_manual" << 20
        << "(NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,0,0,0,0,0,0,0,0,NULL,'','','')";
    QTest::newRow("manual receipt line") << &make<ReceiptManualItem> << "receipt_manual_item" << 13
        << "(NULL,NULL,NULL,NULL,0,0,0,NULL,0,NULL,'','','')";
    QTest::newRow("shift") << &make<Shift> << "shift" << 15
        << "(NULL,NULL,NULL,NULL,NULL,0,0,0,0,0,NULL,NULL,'','','')";
    QTest::newRow("shift transaction") << &make<ShiftTransaction> << "shift_transaction" << 15
        << "(NULL,NULL,NULL,NULL,0,0,NULL,0,0,0,NULL,NULL,'','','')";
    QTest::newRow("shift cash row") << &make<ShiftAmount> << "shift_amount" << 9
        << "(NULL,NULL,NULL,NULL,0,NULL,'','','')";
    QTest::newRow("age check") << &make<MaxLog> << "max_logs" << 11
        << "(NULL,NULL,NULL,NULL,NULL,0,0,NULL,'','','')";
    QTest::newRow("table booking") << &make<TableBooking> << "table_booking" << 14
        << "(NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'','','')";
    QTest::newRow("booked table link") << &make<TableBookingToTable> << "table_booking_to_table" << 8
        << "(NULL,NULL,NULL,NULL,NULL,'','','')";
    // Three of the menu's numbers start at 100 instead of 0. max_discount_percent is one that has
    // this default, as receivedNullReturnsToTheDefault shows, so a position nobody has configured
    // is not capped at 0 %.
    QTest::newRow("menu") << &make<Menu> << "menu" << 42
        << "(NULL,NULL,NULL,NULL,NULL,NULL,0,0,0,0,0,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,0,0,0,0,NULL,NULL,NULL,"
           "NULL,0,NULL,NULL,0,NULL,NULL,NULL,NULL,100,100,100,0,'','','')";
    QTest::newRow("menu group rule") << &make<MenuGroupRule> << "menu_group_rule" << 12
        << "(NULL,NULL,NULL,NULL,NULL,NULL,NULL,0,NULL,'','','')";
    QTest::newRow("n+1 promotion") << &make<NPlusOneToClient> << "n_plus_one_to_client" << 9
        << "(NULL,NULL,NULL,0,0,NULL,'','','')";
    QTest::newRow("fiscal task") << &make<KktTask> << "kkt_task" << 22
        << "(NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,0,NULL,NULL,NULL,NULL,0,NULL,NULL,'','','')";
    QTest::newRow("raw fiscal command") << &make<KktTaskRaw> << "kkt_task_raw" << 15
        << "(NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,0,NULL,NULL,'','','')";
    QTest::newRow("print task") << &make<PrinterTask> << "printer_task" << 16
        << "(NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,0,NULL,0,NULL,NULL,'','','')";
}

void TestSyncRecords::defaultValueGroup()
{
    QFETCH(Make, make);
    QFETCH(QString, table);
    QFETCH(int, columnCount);
    QFETCH(QString, values);

    const std::unique_ptr<SyncEntityV3> record(make());
    QCOMPARE(record->tableName(), table);
    QCOMPARE(record->sqlValues(), values);
    // The size is compared before the tail is cut out below. QCOMPARE leaves the function on
    // failure, so with 12 columns mid(9) is known to give exactly the last three.
    QCOMPARE(record->columns().size(), columnCount);
    QCOMPARE(record->columns().mid(columnCount - 3),
             (QStringList{"uuid", "created_at", "updated_at"}));
    // Construction alone neither makes a record valid nor marks a field as changed. readsRow
    // checks the other side: a record filled from a row with a uuid is valid.
    QVERIFY(!record->isValid());
    QCOMPARE(record->changed_mask(), quint64(0));
}

// Each row loads a record, applies setters and lists only the properties those setters should put
// into the body. The identity and times are added by changedJson itself. The explicit QByteArray
// and Change wrappers are needed because the streamed type must match the column type exactly, and
// a lambda is not yet a function pointer.
void TestSyncRecords::changedJson_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<QByteArray>("loadedJson");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QByteArray>("expectedProperties");

    QTest::newRow("item comment alone")
        << &make<ReceiptItem> << QByteArray(R"({"quantity":2,"markcode":"m"})")
        << Change([](SyncEntityV3 &e) { as<ReceiptItem>(e).setComment("без лука"); })
        << QByteArray(R"({"comment":"без лука"})");
    // The setter does not compare with the old value: writing "x" over "x" still marks the
    // comment, and it is sent.
    QTest::newRow("item comment set to the value it had")
        << &make<ReceiptItem> << QByteArray(R"({"comment":"x"})")
        << Change([](SyncEntityV3 &e) { as<ReceiptItem>(e).setComment("x"); })
        << QByteArray(R"({"comment":"x"})");
    // Bit 32 does not fit a 32-bit mask, so this row fails if the mask or the shift that builds it
    // is narrower than 64 bits. Setting two fields also shows that the marks add up.
    QTest::newRow("item marking messages set bits 30 and 32")
        << &make<ReceiptItem> << QByteArray("{}")
        << Change([](SyncEntityV3 &e) {
               as<ReceiptItem>(e).setLmchzDescription("a");
               as<ReceiptItem>(e).setOismDescription("b");
           })
        << QByteArray(R"({"lmchz_description":"a","oism_description":"b"})");
    // number_guests is loaded but not touched, so it stays out of the body, while the status goes
    // in although its value is the same.
    QTest::newRow("order status to the same status")
        << &make<Order> << QByteArray(R"({"status":"new","number_guests":3})")
        << Change([](SyncEntityV3 &e) { as<Order>(e).setStatus("new"); })
        << QByteArray(R"({"status":"new"})");
    // A change to false must travel as false. If it were dropped as an empty value, the peer would
    // keep the pre-check as printed.
    QTest::newRow("order pre-check cancelled")
        << &make<Order> << QByteArray(R"({"is_printed_predcheck":true})")
        << Change([](SyncEntityV3 &e) { as<Order>(e).setIsPrintedPredcheck(false); })
        << QByteArray(R"({"is_printed_predcheck":false})");
    // Zero means two things here. An amount of 0 is a real amount and stays 0, whereas an id of 0
    // means no discount is linked and becomes null.
    QTest::newRow("receipt discount reset to 0 stays a number")
        << &make<Receipt> << QByteArray(R"({"discount_amount":500,"discount_id":3})")
        << Change([](SyncEntityV3 &e) {
               as<Receipt>(e).setDiscountAmount(0);
               as<Receipt>(e).setDiscountId(0);
           })
        << QByteArray(R"({"discount_amount":0,"discount_id":null})");
    QTest::newRow("client bonus balance to 0")
        << &make<Client> << QByteArray(R"({"bonus_balance":1200})")
        << Change([](SyncEntityV3 &e) { as<Client>(e).setBonusBalance(0); })
        << QByteArray(R"({"bonus_balance":0})");
    // Both halves of the empty-value rule meet in one record: the flag is sent as false, while the
    // empty string, the invalid date and the id 0 are all sent as null, which clears them at the
    // receiver.
    QTest::newRow("menu item taken off the stop list")
        << &make<Menu> << QByteArray(R"({"is_stopped":true,"stopped_by":4,"stopped_comment":"нет"})")
        << Change([](SyncEntityV3 &e) {
               Menu &menu = as<Menu>(e);
               menu.setIsStopped(false);
               menu.setStoppedComment(QString());
               menu.setStoppedAt(QDateTime());
               menu.setStoppedBy(0);
           })
        << QByteArray(R"({"is_stopped":false,"stopped_comment":null,"stopped_at":null,"stopped_by":null})");
    // The date goes out as UTC text with milliseconds, the same form that fromJson reads.
    QTest::newRow("tag taken off")
        << &make<ReceiptItemTag> << QByteArray(R"({"name":"острое"})")
        << Change([](SyncEntityV3 &e) { as<ReceiptItemTag>(e).setDeletedAt(t0); })
        << QByteArray(R"({"deleted_at":"2024-05-15T09:09:53.000Z"})");
    // 5000000000 is above 4294967295, the largest unsigned 32-bit number. Cut to 32 bits it would
    // arrive as 705032704, a different creator.
    QTest::newRow("status time ready with a 64-bit creator")
        << &make<ReceiptItemStatusAt> << QByteArray("{}")
        << Change([](SyncEntityV3 &e) { as<ReceiptItemStatusAt>(e).setCreatedBy(5000000000LL); })
        << QByteArray(R"({"created_by":5000000000})");
    QTest::newRow("shift closed")
        << &make<Shift> << QByteArray(R"({"type":"personal"})")
        << Change([](SyncEntityV3 &e) { as<Shift>(e).setClosedAt(t0); })
        << QByteArray(R"({"closed_at":"2024-05-15T09:09:53.000Z"})");
    // The default legal entity is held as 0 and sent as null, but a counted amount of 0 must
    // remain a number so that an empty drawer differs from one not counted. shift_uuid was only
    // loaded and is left out.
    QTest::newRow("closing cash of the default legal entity")
        << &make<ShiftAmount> << QByteArray(R"({"shift_uuid":"s1"})")
        << Change([](SyncEntityV3 &e) {
               ShiftAmount &row = as<ShiftAmount>(e);
               row.setType("closed");
               row.setLegalEntityId(0);
               row.setAmount(0);
           })
        << QByteArray(R"({"type":"closed","legal_entity_id":null,"amount":0})");
    // A refused check sends is_adult as false next to response_is_ok as true; losing the false
    // flag would leave only a successful response to see.
    QTest::newRow("age check refused keeps both flags")
        << &make<MaxLog> << QByteArray(R"({"order_uuid":"o1"})")
        << Change([](SyncEntityV3 &e) {
               MaxLog &log = as<MaxLog>(e);
               log.setIsAdult(false);
               log.setResponseIsOk(true);
               log.setSign(QString());
           })
        << QByteArray(R"({"is_adult":false,"response_is_ok":true,"sign":null})");
    // Quantities are fractional, so 2.5 has to survive unrounded, and a remainder of 0 is sent as
    // 0, not null.
    QTest::newRow("n+1 quantities")
        << &make<NPlusOneToClient> << QByteArray(R"({"client_uuid":"c1"})")
        << Change([](SyncEntityV3 &e) {
               as<NPlusOneToClient>(e).setTotalQuantity(2.5);
               as<NPlusOneToClient>(e).setRemainQuantity(0);
           })
        << QByteArray(R"({"total_quantity":2.5,"remain_quantity":0})");
    // With no change at all the body still holds uuid, created_at and updated_at. TableBooking
    // also keeps the uuid as a column of its own, which must not make the body lose or alter it.
    QTest::newRow("booking without bits keeps its own uuid")
        << &make<TableBooking> << QByteArray(R"({"name":"Анна"})")
        << Change([](SyncEntityV3 &) {}) << QByteArray("{}");
    QTest::newRow("booking link deleted")
        << &make<TableBookingToTable> << QByteArray(R"({"table_uuid":"t1"})")
        << Change([](SyncEntityV3 &e) { as<TableBookingToTable>(e).setDeletedAt(t0); })
        << QByteArray(R"({"deleted_at":"2024-05-15T09:09:53.000Z"})");
}

void TestSyncRecords::changedJson()
{
    QFETCH(Make, make);
    QFETCH(QByteArray, loadedJson);
    QFETCH(Change, change);
    QFETCH(QByteArray, expectedProperties);

    const std::unique_ptr<SyncEntityV3> record(make());
    QJsonObject object = QJsonDocument::fromJson(loadedJson).object();
    // The same identity that loaded() inserts, repeated here because the record type is known only
    // at run time through make.
    object.insert(QStringLiteral("uuid"), QStringLiteral("u1"));
    object.insert(QStringLiteral("created_at"), QStringLiteral("2024-05-15T09:09:53.000Z"));
    object.insert(QStringLiteral("updated_at"), QStringLiteral("2024-05-15T09:10:00.000Z"));
    record->fromJson(object);
    // Loading must leave no marks. If fromJson set them, the loaded fields would appear in the
    // body and hide what the setters did.
    QCOMPARE(record->changed_mask(), quint64(0));

    change(*record);

    QJsonObject expected = QJsonDocument::fromJson(expectedProperties).object();
    expected.insert(QStringLiteral("uuid"), QStringLiteral("u1"));
    expected.insert(QStringLiteral("created_at"), QStringLiteral("2024-05-15T09:09:53.000Z"));
    expected.insert(QStringLiteral("updated_at"), QStringLiteral("2024-05-15T09:10:00.000Z"));
    // The whole objects are compared, so a property too many fails just like one that is absent or
    // different.
    QCOMPARE(record->toChangedJson(), expected);
}

// The selects name only a few columns each, so these rows also show that a record copes with a
// result lacking the rest. The expected object lists just the keys worth checking, and other keys
// are ignored.
void TestSyncRecords::readsRow_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("fiscal receipt without manual receipt")
        << &make<ReceiptFiscal>
        << "SELECT 'f1' AS uuid, 'r1' AS receipt_uuid, NULL AS receipt_manual_uuid, 0 AS kkt_total"
        << QByteArray(R"({"receipt_manual_uuid":null,"kkt_total":0,"id":null})");
    // The database holds this time as whole seconds since 1970, and the JSON gives it back as UTC
    // text. A NULL time stays null and does not turn into 1970.
    QTest::newRow("status time in seconds, ready unset")
        << &make<ReceiptItemStatusAt>
        << "SELECT 's1' AS uuid, 1715764193 AS preparing_at, NULL AS ready_at, 3 AS created_by"
        << QByteArray(R"({"preparing_at":"2024-05-15T09:09:53.000Z","ready_at":null,"created_by":3})");
    // These two dates are plain text for this record. Neither the dotted form nor the one with a
    // space is converted to ISO, so whatever was stored comes out letter for letter.
    QTest::newRow("manual receipt keeps text dates as they came")
        << &make<ReceiptManual>
        << "SELECT 'm1' AS uuid, '15.05.2024' AS correction_base_date, '2024-05-15 09:09:53' AS deleted_at"
        << QByteArray(R"({"correction_base_date":"15.05.2024","deleted_at":"2024-05-15 09:09:53"})");
    QTest::newRow("payment without slip text column")
        << &make<ReceiptPayment> << "SELECT 'p1' AS uuid, 2500 AS amount, 1 AS payment_type_id"
        << QByteArray(R"({"slip_text":null,"amount":2500,"payment_type_id":1})");
    // The text "soon" would be lost if deleted_at were parsed as a date. is_include likewise stays
    // the number 1 and does not become true, since a JSON number and a JSON boolean compare
    // unequal.
    QTest::newRow("menu group rule deleted_at is text, not a date")
        << &make<MenuGroupRule> << "SELECT 'g1' AS uuid, 'soon' AS deleted_at, 1 AS is_include"
        << QByteArray(R"({"uuid":"g1","deleted_at":"soon","is_include":1})");
    QTest::newRow("n+1 deleted_at NULL is empty")
        << &make<NPlusOneToClient> << "SELECT 'n1' AS uuid, NULL AS deleted_at, 1.5 AS remain_quantity"
        << QByteArray(R"({"uuid":"n1","deleted_at":null,"remain_quantity":1.5})");
    // NULL is replaced by the default of the field, not by a common zero: the cap becomes 100
    // while the price becomes 0. The stored 30.0 is kept, so the default applies to NULL alone.
    QTest::newRow("menu NULL caps keep the position's own 100 %")
        << &make<Menu>
        << "SELECT 'm1' AS uuid, NULL AS max_discount_percent, 30.0 AS max_expense_bonus_percent, NULL AS price"
        << QByteArray(R"({"max_discount_percent":100,"max_expense_bonus_percent":30,"price":0})");
    // 30 February does not exist, so a conversion through a date type would lose the value. The
    // text passes through unchanged.
    QTest::newRow("client birth date is text")
        << &make<Client> << "SELECT 'c1' AS uuid, '2001-02-30' AS date_birth"
        << QByteArray(R"({"date_birth":"2001-02-30"})");
}

void TestSyncRecords::readsRow()
{
    QFETCH(Make, make);
    QFETCH(QString, select);
    QFETCH(QByteArray, expected);

    const std::unique_ptr<SyncEntityV3> record(make());
    record->fromSqlQuery(m_rows.firstRow(select));
    QVERIFY(record->isValid());
    const QJsonObject json = record->toJson();
    const QJsonObject want = QJsonDocument::fromJson(expected).object();
    // Looking up a key that is not there gives an undefined value, which differs from null. A null
    // in the expected object therefore demands that the key be present, as with slip_text, whose
    // column is not in the select.
    for (auto it = want.begin(); it != want.end(); ++it)
        QVERIFY2(json.value(it.key()) == it.value(),
                 qPrintable(it.key() + QStringLiteral(": ")
                            + QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact))));
}

// A cap cleared on another terminal arrives as null: the position is back at its own 100 %.
void TestSyncRecords::receivedNullReturnsToTheDefault()
{
    // Both fields start away from their defaults, 20 against 100 and true against false. Otherwise
    // a fromJson that skipped nulls would pass too.
    Menu menu = loaded<Menu>(R"({"max_discount_percent":20,"is_active":true})");
    menu.fromJson(QJsonObject{{"max_discount_percent", QJsonValue::Null}, {"is_active", QJsonValue::Null}});
    QCOMPARE(menu.max_discount_percent(), 100.0);
    QCOMPARE(menu.is_active(), false);
}

void TestSyncRecords::datesSentAsNumbers_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QDateTime>("expected");

    // 1715764193 is 19858 full days of 86400 seconds plus 32993 seconds, and those are 9 h 9 min
    // 53 s, so the result is t0.
    QTest::newRow("whole seconds") << 1715764193.0 << t0;
    // The largest signed 64-bit number is about 9.22e18. Converting a double beyond it to an
    // integer is undefined in C++, so the range has to be checked before the conversion; the
    // result is then an invalid date.
    QTest::newRow("just past the 64-bit range") << 1e19 << QDateTime();
    QTest::newRow("far past it") << 1e300 << QDateTime();
    QTest::newRow("far below it") << -1e300 << QDateTime();
}

// A peer may send a time as a JSON number; one no 64-bit count of seconds holds names no time.
void TestSyncRecords::datesSentAsNumbers()
{
    QFETCH(double, seconds);
    QFETCH(QDateTime, expected);

    Shift shift;
    // The same number goes into closed_at and created_at, so both are held to the one rule for
    // numeric times.
    shift.fromJson(QJsonObject{{"closed_at", seconds}, {"created_at", seconds}});
    QCOMPARE(shift.closed_at(), expected);
    QCOMPARE(shift.created_at(), expected);
}

// The value groups are real SQL: a written record reads back equal, the keyword table
// included, and a record with its own uuid names the column twice without harm.
void TestSyncRecords::writesRowsBack()
{
    auto writeAndRead = [this](const SyncEntityV3 &record, SyncEntityV3 &readBack) {
        QStringList columns = record.columns();
        // TableBooking lists uuid twice, and CREATE TABLE refuses a repeated column name. Only the
        // table definition uses the reduced list.
        columns.removeDuplicates();
        // The table name is quoted because "order" is an SQL keyword. UNIQUE with REPLACE lets a
        // row with the same uuid take the place of an earlier one.
        m_rows.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (%2, UNIQUE(uuid) ON CONFLICT REPLACE)")
                        .arg(record.tableName(), columns.join(u',')));
        // The column list keeps its duplicates here, because it must have as many entries as
        // sqlValues(). The three texts go into one arg() call, which fills all places in a single
        // pass, so a percent sign with a digit inside a value is not taken for a placeholder.
        m_rows.exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES %3")
                        .arg(record.tableName(), record.columns().join(u','), record.sqlValues()));
        readBack.fromSqlQuery(m_rows.firstRow(
            QStringLiteral("SELECT * FROM \"%1\" WHERE uuid = '%2'").arg(record.tableName(), record.uuid())));
    };

    Order order;
    order.setUuid(QStringLiteral("o1"));
    order.setCreatedAt(t0);
    order.setUpdatedAt(t0);
    // The apostrophe would end the SQL literal early unless sqlValues() escapes it. The markcode
    // below puts the same question to ReceiptItem.
    order.setComment(QStringLiteral("O'Brien"));
    order.setNumberGuests(4);
    order.setIsPaid(true);
    order.setStatus(QStringLiteral("given"));
    order.setClosedAt(t0.addSecs(60));
    Order orderBack;
    writeAndRead(order, orderBack);
    // The change marks differ, since order was filled by setters and orderBack from a row, but
    // equality leaves them out. It leaves out updated_at too, so this line says nothing about that
    // column.
    QVERIFY(orderBack == order);
    QCOMPARE(orderBack.comment(), QStringLiteral("O'Brien"));

    ReceiptItem item;
    item.setUuid(QStringLiteral("i1"));
    item.setQuantity(1.5);
    item.setDiscountBasePercent(1050);
    item.setMarkcode(QStringLiteral("010460'0000"));
    ReceiptItem itemBack;
    writeAndRead(item, itemBack);
    QVERIFY(itemBack == item);
    // The fraction must be written with a point whatever the locale: a decimal comma would split
    // 1.5 into two values and shift all that follow.
    QVERIFY(item.sqlValues().contains(QStringLiteral(",1.5,")));

    TableBooking booking;
    booking.setUuid(QStringLiteral("b1"));
    booking.setStartAt(QStringLiteral("завтра в 19"));
    // The uuid set once appears both as the first value and as the third from the end. The times
    // were not set, so they are written as empty strings.
    QVERIFY(booking.sqlValues().startsWith(QStringLiteral("('b1',")));
    QVERIFY(booking.sqlValues().endsWith(QStringLiteral(",'b1','','')")));
    TableBooking bookingBack;
    writeAndRead(booking, bookingBack);
    QCOMPARE(bookingBack.uuid(), QStringLiteral("b1"));
    QCOMPARE(bookingBack.start_at(), QStringLiteral("завтра в 19"));
    // After a row that carries uuid only once, since the table has a single such column, the
    // accessor and the JSON must still agree on it.
    QCOMPARE(bookingBack.toJson().value("uuid").toString(), QStringLiteral("b1"));
}

// Each row is a small function that builds its own pair and compares it, because the record types
// differ in what their operator== looks at. Copying a loaded record gives b the same content, so
// the setter that follows is the only source of a difference.
void TestSyncRecords::equality_data()
{
    QTest::addColumn<Compare>("compare");
    QTest::addColumn<bool>("equal");

    // setNumber writes the value already there, so only the mark changes, and updated_at moves to
    // another day. Neither counts for an Order.
    QTest::newRow("order: only updated_at and mask differ") << Compare([] {
        Order a = loaded<Order>(R"({"number":"12"})");
        Order b = a;
        b.setUpdatedAt(t0.addDays(1));
        b.setNumber("12");
        return a == b;
    }) << true;
    QTest::newRow("order: created_at differs") << Compare([] {
        Order a = loaded<Order>(), b = a;
        b.setCreatedAt(t0.addMSecs(1));
        return a == b;
    }) << false;
    QTest::newRow("order: number of guests differs") << Compare([] {
        Order a = loaded<Order>(), b = a;
        b.setNumberGuests(2);
        return a == b;
    }) << false;
    QTest::newRow("order: a flag differs") << Compare([] {
        Order a = loaded<Order>(), b = a;
        b.setIsShipped(true);
        return a == b;
    }) << false;
    // A null QString and an empty one compare equal, so a comment cleared to "" is no difference
    // from one that was not set.
    QTest::newRow("order: empty and unset comment") << Compare([] {
        Order a = loaded<Order>(), b = a;
        b.setComment(QStringLiteral(""));
        return a == b;
    }) << true;
    // Copy construction and copy assignment are both exercised. The fee is also read directly,
    // since the comparison alone would still pass if copying and operator== both left it out.
    QTest::newRow("receipt: a copy equals its source, fee kept") << Compare([] {
        Receipt a = loaded<Receipt>(R"({"service_fee_amount":2500})");
        Receipt b(a);
        Receipt c;
        c = a;
        return b == a && c == a && c.service_fee_amount() == 2500;
    }) << true;
    QTest::newRow("receipt: service fee differs") << Compare([] {
        Receipt a = loaded<Receipt>(), b = a;
        b.setServiceFeeAmount(1);
        return a == b;
    }) << false;
    QTest::newRow("receipt: only updated_at differs") << Compare([] {
        Receipt a = loaded<Receipt>(), b = a;
        b.setUpdatedAt(t0.addDays(1));
        return a == b;
    }) << true;
    // nextafter gives the very next double above 1.0, about 1.0000000000000002. The quantities
    // must be compared exactly; a tolerance would make this row equal.
    QTest::newRow("item: quantity one step apart") << Compare([] {
        ReceiptItem a = loaded<ReceiptItem>(R"({"quantity":1.0})"), b = a;
        b.setQuantity(std::nextafter(1.0, 2.0));
        return a == b;
    }) << false;
    // NaN is unequal to itself, so operator== may not take a shortcut when both sides are the same
    // object. Code that looks for a change through this operator sees one each time for such an
    // item.
    QTest::newRow("item: NaN quantity equals nothing, not even itself") << Compare([] {
        ReceiptItem a = loaded<ReceiptItem>();
        a.setQuantity(std::numeric_limits<double>::quiet_NaN());
        return a == a;
    }) << false;
    QTest::newRow("item: only updated_at and mask differ") << Compare([] {
        ReceiptItem a = loaded<ReceiptItem>(R"({"comment":"x"})"), b = a;
        b.setUpdatedAt(t0.addDays(1));
        b.setComment("x");
        return a == b;
    }) << true;
    QTest::newRow("item: the write-off reason differs") << Compare([] {
        ReceiptItem a = loaded<ReceiptItem>(), b = a;
        b.setWarehouseWriteoffReasonUuid("w1");
        return a == b;
    }) << false;
    QTest::newRow("shift: only the mask differs") << Compare([] {
        Shift a = loaded<Shift>(R"({"type":"general"})"), b = a;
        b.setType("general");
        return a == b;
    }) << true;
    // Unlike Order, Receipt and ReceiptItem, a Shift does count updated_at: here 09:09:54 stands
    // against the loaded 09:10:00.
    QTest::newRow("shift: updated_at differs") << Compare([] {
        Shift a = loaded<Shift>(), b = a;
        b.setUpdatedAt(t0.addSecs(1));
        return a == b;
    }) << false;
    QTest::newRow("shift: closing comment differs") << Compare([] {
        Shift a = loaded<Shift>(), b = a;
        b.setClosedComment("ok");
        return a == b;
    }) << false;
    // A ShiftTransaction with 100 and one with 200 are equal while their revision is the same. The
    // operator tells whether two copies are the same version, not whether their contents match, so
    // it cannot be used to spot a local edit.
    QTest::newRow("shift transaction: amount differs, same revision") << Compare([] {
        ShiftTransaction a = loaded<ShiftTransaction>(R"({"amount":100})"), b = a;
        b.setAmount(200);
        return a == b;
    }) << true;
    QTest::newRow("menu group rule: only the menu item differs") << Compare([] {
        MenuGroupRule a = loaded<MenuGroupRule>(), b = a;
        b.setMenuUuid("m2");
        return a == b;
    }) << true;
    // The loaded updated_at is 09:10:00 and t0 is 09:09:53. With the row before it, this shows
    // that the revision decides for MenuGroupRule while the menu item does not.
    QTest::newRow("menu group rule: updated_at differs") << Compare([] {
        MenuGroupRule a = loaded<MenuGroupRule>(), b = a;
        b.setUpdatedAt(t0);
        return a == b;
    }) << false;
    QTest::newRow("n+1: quantities differ, same revision") << Compare([] {
        NPlusOneToClient a = loaded<NPlusOneToClient>(), b = a;
        b.setRemainQuantity(3);
        return a == b;
    }) << true;
    // An invalid time counts as different from a set one, so dropping updated_at is enough to make
    // the two unequal.
    QTest::newRow("n+1: updated_at differs") << Compare([] {
        NPlusOneToClient a = loaded<NPlusOneToClient>(), b = a;
        b.setUpdatedAt(QDateTime());
        return a == b;
    }) << false;
}

void TestSyncRecords::equality()
{
    QFETCH(Compare, compare);
    QFETCH(bool, equal);
    QCOMPARE(compare(), equal);
}

// Only the one exact pair counts. Each of the other rows changes one side, by value or by letter
// case, so the comparison must be case-sensitive on both the current and the incoming status.
void TestSyncRecords::givenToPackaged_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<bool>("expected");

    QTest::newRow("given to packaged") << "given" << "packaged" << true;
    QTest::newRow("packaged to packaged") << "packaged" << "packaged" << false;
    QTest::newRow("to_client to packaged") << "to_client" << "packaged" << false;
    QTest::newRow("Given in another case") << "Given" << "packaged" << false;
    QTest::newRow("given to to_client") << "given" << "to_client" << false;
    QTest::newRow("given to Packaged in another case") << "given" << "Packaged" << false;
}

void TestSyncRecords::givenToPackaged()
{
    QFETCH(QString, current);
    QFETCH(QString, incoming);
    QFETCH(bool, expected);

    Order order;
    // The status comes in through fromJson, which leaves no marks, so the mask check at the end
    // proves that asking the question changes nothing in the order.
    order.fromJson(QJsonObject{{"status", current}});
    QCOMPARE(order.isGivenToPackaged(incoming), expected);
    QCOMPARE(order.changed_mask(), quint64(0));
}

void TestSyncRecords::copyMarking()
{
    // The source fills the marking fields and also egais_status, egais_description and comment,
    // which must not be carried over.
    ReceiptItem source = loaded<ReceiptItem>(
        R"({"markcode":"M1","rr_status":"ok","rr_description":"r","lmchz_status":"l","lmchz_description":"ld",)"
        R"("oism_status":"o","oism_description":"od","tspiot_status":"t","tspiot_description":"td",)"
        R"("egais_status":"blocked","egais_description":"e","comment":"c"})");
    // The target already has the same markcode and an EGAIS status of its own, so the checks can
    // tell a copied field from one left alone.
    ReceiptItem target = loaded<ReceiptItem>(R"({"markcode":"M1","egais_status":"ok","quantity":2})");

    target.copyMarking(source);

    const QJsonObject changed = target.toChangedJson();
    QCOMPARE(changed.value("markcode").toString(), QStringLiteral("M1"));
    QCOMPARE(changed.value("tspiot_description").toString(), QStringLiteral("td"));
    // Nine copied fields, namely markcode and a status and description for each of rr, lmchz, oism
    // and tspiot, plus uuid and the two times make 12. The markcode is counted although it was
    // already "M1", so an equal value is marked as well.
    QCOMPARE(changed.size(), 9 + 3);
    QCOMPARE(target.egais_status(), QStringLiteral("ok"));
    QCOMPARE(target.comment(), QString());
    QCOMPARE(target.quantity(), 2.0);
}

// The rows sit on both sides of each limit. Level 1 starts at 22 hours, 22 * 3600 = 79200 seconds,
// and level 2 at 86400 seconds; the limit itself already belongs to the higher level.
void TestSyncRecords::openDurationLevel_data()
{
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<qint64>("secondsOpen");
    QTest::addColumn<int>("level");

    QTest::newRow("just opened") << true << false << qint64(0) << 0;
    // A clock 25 hours behind the opening gives a negative age, which must stay at level 0. An
    // unsigned or absolute difference would report 2.
    QTest::newRow("now before opening") << true << false << qint64(-90000) << 0;
    QTest::newRow("one second short of 22 hours") << true << false << qint64(79199) << 0;
    QTest::newRow("22 hours") << true << false << qint64(79200) << 1;
    QTest::newRow("one second short of a day") << true << false << qint64(86399) << 1;
    QTest::newRow("a full day") << true << false << qint64(86400) << 2;
    QTest::newRow("a week") << true << false << qint64(7 * 86400) << 2;
    // The age alone would give level 2, but a closed shift is not measured any more.
    QTest::newRow("closed, however old") << true << true << qint64(7 * 86400) << 0;
    // Without an opening time there is nothing to count from: the shift is not open and its level
    // is 0.
    QTest::newRow("never opened") << false << false << qint64(86400) << 0;
}

void TestSyncRecords::openDurationLevel()
{
    QFETCH(bool, opened);
    QFETCH(bool, closed);
    QFETCH(qint64, secondsOpen);
    QFETCH(int, level);

    Shift shift;
    if (opened)
        shift.setCreatedAt(t0);
    if (closed)
        shift.setClosedAt(t0.addSecs(60));
    // isOpen needs an opening time and no closing time, so a record with neither is not open.
    QCOMPARE(shift.isOpen(), opened && !closed);
    // The current time is passed in as an argument, so the limits can be hit to the second without
    // waiting on the real clock.
    QCOMPARE(shift.openDurationLevel(t0.addSecs(secondsOpen)), level);
}

// Repeating is allowed only for a command that is not completed and whose name is not one of the
// eight money operations in the loop, where a second run would register the same operation again.
void TestSyncRecords::canRepeat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("expected");

    for (const char *name : {"Sell", "SellReturn", "Buy", "BuyReturn", "PrePayment", "Advance", "CashIn", "CashOut"})
        QTest::addRow("%s is never repeated", name) << QString::fromLatin1(name) << false << false;
    // The names are matched whole and case-sensitively. Neither "sell" nor "SellCorrection" is
    // taken for "Sell", so both may be repeated, and so may an empty name.
    QTest::newRow("sell in another case") << "sell" << false << true;
    QTest::newRow("a name that only starts like one") << "SellCorrection" << false << true;
    QTest::newRow("empty name") << "" << false << true;
    QTest::newRow("report not completed") << "XReport" << false << true;
    // The same report name passes in the row before while unfinished, so here completion alone
    // forbids the repeat.
    QTest::newRow("completed report") << "XReport" << true << false;
    QTest::newRow("completed sale") << "Sell" << true << false;
}

void TestSyncRecords::canRepeat()
{
    QFETCH(QString, name);
    QFETCH(bool, completed);
    QFETCH(bool, expected);

    KktTaskRaw raw;
    // All three values enter through fromJson, as they would from a peer, so the test also depends
    // on name and is_completed being read from these keys.
    raw.fromJson(QJsonObject{{"uuid", "k1"}, {"name", name}, {"is_completed", completed}});
    QCOMPARE(raw.canRepeat(), expected);
}

// Runs the tests under a QCoreApplication, so no display is needed. The class with Q_OBJECT lives
// in a .cpp file, and therefore the moc file has to be included below, after the class is defined.
QTEST_GUILESS_MAIN(TestSyncRecords)
#include "tst_syncrecords.moc"
