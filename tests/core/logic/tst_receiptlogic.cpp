#include <QtTest>

#include "fakemathcorecontext.h"
#include "logic/mathcoreservice.h"
#include "logic/logicquery.h"
#include "logic/receiptitemlogic.h"
#include "logic/receiptlogic.h"
#include "logic/receiptpaymentlogic.h"
#include "pointdbfixture.h"
#include "workerthread.h"
#include "shared/exceptions/dbexception.h"
#include "shared/sql/detachedsqlresult.h"

#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace {

void run(const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query(QSqlDatabase::database());
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
}

// Writes a record the way the journal's repository does: its columns and its value group.
void store(const SyncEntityV3 &record)
{
    run(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES %3")
            .arg(record.tableName(), record.columns().join(QLatin1Char(',')), record.sqlValues()));
}

QDateTime at(int second)
{
    return QDateTime(QDate(2026, 1, 1), QTime(12, 0, second), Qt::UTC);
}

Order order(const QString &uuid, const QString &shiftUuid)
{
    Order o;
    o.setUuid(uuid);
    o.setShiftUuid(shiftUuid);
    return o;
}

Receipt receipt(const QString &uuid, const QString &orderUuid, const QString &type, const QString &legalEntity = {},
                const QString &taxation = {})
{
    Receipt r;
    r.setUuid(uuid);
    r.setOrderUuid(orderUuid);
    r.setType(type);
    r.setLegalEntityUuid(legalEntity);
    r.setTaxation(taxation);
    return r;
}

ReceiptPayment payment(const QString &uuid, const QString &receiptUuid, int amount, int paymentType = 1)
{
    ReceiptPayment p;
    p.setUuid(uuid);
    p.setReceiptUuid(receiptUuid);
    p.setAmount(amount);
    p.setPaymentTypeId(paymentType);
    return p;
}

// A receipt line that notes whether its row came from the statement as it stepped or from a
// detached copy of the statement's values.
class RowSourceProbe : public ReceiptItem
{
public:
    void fromSqlQuery(const QSqlQuery &query) override
    {
        fromDetachedCopy = dynamic_cast<const DetachedSqlResult *>(query.result()) != nullptr;
        ReceiptItem::fromSqlQuery(query);
    }
    bool fromDetachedCopy = true;
};

QStringList uuidsOf(const QList<ReceiptItem> &items)
{
    QStringList uuids;
    for (const ReceiptItem &item : items)
        uuids << item.uuid();
    return uuids;
}

} // namespace

class TestReceiptLogic : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void search_data();
    void search();
    void receiptDocuments();
    void itemQueries();
    void listsReadAsTheStatementSteps();
    void markingCodeOnUnreturnedSales();
    void tags();
    void offeredTag_data();
    void offeredTag();
    void amounts();
    void advanceIsOffsetOnce();
    void itemChecks();
    void fiscalLines();
    void payments();
    void failureTravelsThroughFuture();
    void freeItemOfPromotion();
    void bonusSpending();
    void itemDiscountBase();

private:
    std::unique_ptr<TestSupport::PointDbFixture> m_db;
};

void TestReceiptLogic::init()
{
    m_db = std::make_unique<TestSupport::PointDbFixture>();
    QVERIFY(m_db->isValid());
}

void TestReceiptLogic::cleanup()
{
    m_db.reset();
}

void TestReceiptLogic::search_data()
{
    QTest::addColumn<QString>("orderUuid");
    QTest::addColumn<QString>("legalEntity");
    QTest::addColumn<QString>("taxation");
    QTest::addColumn<QString>("found");
    QTest::newRow("no legal entity matches a stored NULL") << "shift-order" << "" << "" << "full-null";
    QTest::newRow("legal entity and taxation") << "shift-order" << "le'1" << "osn" << "full-le";
    QTest::newRow("other taxation") << "shift-order" << "le'1" << "usn" << "";
    QTest::newRow("order outside a shift takes pre-payments") << "free-order" << "" << "" << "pre";
    QTest::newRow("live before a newer deleted one") << "deleted-order" << "le2" << "" << "live";
    QTest::newRow("last deleted when none is live") << "gone-order" << "" << "" << "gone-2";
    QTest::newRow("missing order behaves like no shift") << "no-order-row" << "" << "" << "orphan";
    QTest::newRow("quotes and placeholders are literal") << "shift-order" << "%1' OR '1'='1" << "" << "";
}

void TestReceiptLogic::search()
{
    QFETCH(QString, orderUuid);
    QFETCH(QString, legalEntity);
    QFETCH(QString, taxation);
    QFETCH(QString, found);

    store(order(QStringLiteral("shift-order"), QStringLiteral("shift")));
    store(order(QStringLiteral("free-order"), QString()));
    store(order(QStringLiteral("deleted-order"), QStringLiteral("shift")));
    store(order(QStringLiteral("gone-order"), QStringLiteral("shift")));
    store(receipt("full-null", "shift-order", "full"));
    store(receipt("full-le", "shift-order", "full", "le'1", "osn"));
    Receipt paid = receipt("paid", "shift-order", "full", "le'1", "usn");
    paid.setIsPaid(true);
    store(paid);
    store(receipt("pre", "free-order", "pre_payment"));
    store(receipt("full-on-free", "free-order", "full"));
    store(receipt("live", "deleted-order", "full", "le2"));
    Receipt newerDeleted = receipt("newer-deleted", "deleted-order", "full", "le2");
    newerDeleted.setDeletedAt(at(5));
    store(newerDeleted);
    for (const QString &uuid : {QStringLiteral("gone-1"), QStringLiteral("gone-2")}) {
        Receipt gone = receipt(uuid, "gone-order", "full");
        gone.setDeletedAt(at(1));
        store(gone);
    }
    store(receipt("orphan", "no-order-row", "pre_payment"));

    const Receipt result = ReceiptLogic(QStringLiteral("bound-to-anything")).search(orderUuid, legalEntity, taxation).result();
    QCOMPARE(result.uuid(), found);
    if (found.startsWith(QLatin1String("gone")))
        QVERIFY(!result.deleted_at().isNull());
}

void TestReceiptLogic::receiptDocuments()
{
    Order o = order(QStringLiteral("o1"), QStringLiteral("shift"));
    o.setIsPaid(true);
    store(o);
    Receipt r = receipt("r1", "o1", "full", "le-uuid");
    r.setDeletedAt(at(3));
    store(r);
    run(QStringLiteral("INSERT INTO legal_entity (id, uuid, name) VALUES (5, 'le-uuid', 'ООО Ромашка')"));
    run(QStringLiteral("INSERT INTO menu (id, uuid, name, price, is_bulk, is_active, is_free_price, sort_position,"
                       " created_at, updated_at) VALUES (1, 'm1', 'Суп', 100, 0, 1, 0, 0, 1, 1),"
                       " (2, '', 'Пусто', 100, 0, 1, 0, 0, 1, 1)"));
    ReceiptItem a = makeItem("a", 100, 1, "r1", 1);
    ReceiptItem b = makeItem("b", 100, 1, "r1", 1);
    b.setDeletedAt(at(4));
    store(a);
    store(b);
    store(makeItem("c", 100, 1, "r1", 2));
    store(makeItem("d", 100, 1, "r1", 9));
    store(makeItem("elsewhere", 100, 1, "r2", 1));
    store(payment("p1", "r1", 500));
    ReceiptPayment removed = payment("p2", "r1", 700);
    removed.setDeletedAt(at(2));
    store(removed);
    for (int i = 1; i <= 3; ++i)
        run(QStringLiteral("INSERT INTO receipt_fiscal (uuid, receipt_uuid, kkt_doc_number, created_at)"
                           " VALUES (?, 'r1', ?, ?)"),
            {QStringLiteral("f%1").arg(i), i, QStringLiteral("2026-01-0%1T10:00:00.000Z").arg(i == 2 ? 9 : i)});

    const ReceiptLogic logic(QStringLiteral("r1"));
    const Receipt loaded = logic.receipt().result();
    QCOMPARE(loaded.uuid(), QStringLiteral("r1"));
    QCOMPARE(loaded.deleted_at(), at(3));
    QVERIFY(!ReceiptLogic(QStringLiteral("none")).receipt().result().isValid());

    const Order loadedOrder = logic.order().result();
    QCOMPARE(loadedOrder.uuid(), QStringLiteral("o1"));
    QVERIFY(loadedOrder.is_paid());
    QVERIFY(loadedOrder.deleted_at().isNull());

    const LegalEntity entity = logic.legalEntity().result();
    QCOMPARE(entity.id, 5);
    QCOMPARE(entity.uuid, QStringLiteral("le-uuid"));

    QCOMPARE(logic.receiptFiscal().result().uuid(), QStringLiteral("f2"));
    QVERIFY(ReceiptLogic(QStringLiteral("r2")).receiptFiscal().result().uuid().isEmpty());

    QCOMPARE(uuidsOf(logic.items().result()).size(), 3);
    QVERIFY(!uuidsOf(logic.items().result()).contains(QStringLiteral("b")));
    QVERIFY(ReceiptLogic(QStringLiteral("r2")).items().result().isEmpty());

    QStringList menuUuids;
    for (const Menu &menu : logic.menus().result())
        menuUuids << menu.uuid();
    QCOMPARE(menuUuids, (QStringList{QStringLiteral("m1"), QStringLiteral("m1")}));

    const QList<ReceiptPayment> payments = logic.listPayment().result();
    QCOMPARE(payments.size(), 1);
    QCOMPARE(payments[0].amount(), 500);
}

void TestReceiptLogic::itemQueries()
{
    ReceiptItem old = makeItem("old", 100, 1, "r1", 1, 1);
    ReceiptItem newer = makeItem("new", 100, 1, "r1", 1, 2);
    newer.setDeletedAt(at(9));
    ReceiptItem reward = makeItem("reward", 100, 1, "r1", 1, 3);
    reward.setDiscountParentReceiptItemUuid(QStringLiteral("old"));
    ReceiptItem returned1 = makeItem("ret1", 100, 1, "rr", 1, 4);
    returned1.setReturnUuid(QStringLiteral("old"));
    ReceiptItem returned2 = makeItem("ret2", 100, 1, "rr", 1, 5);
    returned2.setReturnUuid(QStringLiteral("old"));
    ReceiptItem returned3 = makeItem("ret3", 100, 1, "rr", 1, 6);
    returned3.setReturnUuid(QStringLiteral("old"));
    returned3.setDeletedAt(at(7));
    for (const ReceiptItem &item : {old, newer, reward, returned1, returned2, returned3})
        store(item);
    run(QStringLiteral("INSERT INTO menu (id, uuid, name, price, is_bulk, is_active, is_free_price, sort_position,"
                       " nomenclature_id, created_at, updated_at) VALUES (1, 'm1', 'Суп', 100, 0, 1, 0, 0, 42, 1, 1)"));
    ReceiptItemRecipeChange live;
    live.setUuid(QStringLiteral("rc1"));
    live.setReceiptItemUuid(QStringLiteral("old"));
    live.setTotal(300);
    ReceiptItemRecipeChange gone = live;
    gone.setUuid(QStringLiteral("rc2"));
    gone.setDeletedAt(at(1));
    store(live);
    store(gone);
    KegAction sale;
    sale.setUuid(QStringLiteral("ka"));
    sale.setKegUuid(QStringLiteral("keg"));
    sale.setType(QStringLiteral("sale"));
    sale.setReceiptItemUuid(QStringLiteral("old"));
    store(sale);

    const ReceiptItemLogic logic(QStringLiteral("old"));
    QCOMPARE(logic.item().result().uuid(), QStringLiteral("old"));
    QCOMPARE(ReceiptItemLogic(QStringLiteral("new")).item().result().deleted_at(), at(9));
    QVERIFY(!ReceiptItemLogic(QString()).item().result().isValid());

    const ReceiptItemLogic any{QString()};
    QCOMPARE(uuidsOf(any.listByUuids({"old", "new", "missing", "old"}).result()), (QStringList{"new", "old"}));
    QVERIFY(any.listByUuids({}).result().isEmpty());
    QCOMPARE(uuidsOf(any.itemsByDiscountParentUuids({"old"}).result()), QStringList{"reward"});
    QCOMPARE(any.byReturnItem(QStringLiteral("old")).result().uuid(), QStringLiteral("ret2"));
    QVERIFY(!any.byReturnItem(QStringLiteral("reward")).result().isValid());

    QCOMPARE(logic.nomenclatureId().result(), 42);
    QCOMPARE(ReceiptItemLogic(QStringLiteral("ret1")).nomenclatureId().result(), 42);
    QCOMPARE(ReceiptItemLogic(QStringLiteral("missing")).nomenclatureId().result(), 0);

    QCOMPARE(logic.kegAction().result().uuid(), QStringLiteral("ka"));
    QVERIFY(!ReceiptItemLogic(QStringLiteral("reward")).kegAction().result().isValid());

    const QList<ReceiptItemRecipeChange> changes = logic.receiptItemRecipeChanges().result();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0].total(), 300);
}

// A list of records is read from its statement's rows as it steps, with no detached copy of every
// value made first: each line lands whole, lines of other columns read in between included.
void TestReceiptLogic::listsReadAsTheStatementSteps()
{
    for (int i = 1; i <= 3; ++i) {
        ReceiptItem line;
        line.setUuid(QStringLiteral("line%1").arg(i));
        line.setReceiptUuid(QStringLiteral("r1"));
        line.setMenuId(10 + i);
        line.setQuantity(i * 0.5);
        line.setStatus(i == 2 ? QString() : QStringLiteral("pending"));
        line.setCreatedAt(at(i));
        store(line);
    }
    for (int round = 0; round < 2; ++round) {
        const QList<RowSourceProbe> lines =
            LogicQuery::list<RowSourceProbe>(QStringLiteral("SELECT * FROM receipt_item ORDER BY uuid"), {}).result();
        const QList<RowSourceProbe> narrow =
            LogicQuery::list<RowSourceProbe>(
                QStringLiteral("SELECT quantity, uuid, menu_id FROM receipt_item WHERE uuid != ? ORDER BY uuid DESC"),
                {QStringLiteral("line2")})
                .result();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(narrow.size(), 2);
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY(!lines.at(i).fromDetachedCopy);
            QCOMPARE(lines.at(i).uuid(), QStringLiteral("line%1").arg(i + 1));
            QCOMPARE(lines.at(i).menu_id(), 11 + i);
            QCOMPARE(lines.at(i).quantity(), (i + 1) * 0.5);
            QCOMPARE(lines.at(i).status(), i == 1 ? QString() : QStringLiteral("pending"));
            QCOMPARE(lines.at(i).receipt_uuid(), QStringLiteral("r1"));
            QCOMPARE(lines.at(i).created_at(), at(i + 1));
        }
        QVERIFY(!narrow.first().fromDetachedCopy);
        QCOMPARE(narrow.first().uuid(), QStringLiteral("line3"));
        QCOMPARE(narrow.first().menu_id(), 13);
        QCOMPARE(narrow.last().uuid(), QStringLiteral("line1"));
        QCOMPARE(narrow.last().quantity(), 0.5);
        QVERIFY(narrow.last().receipt_uuid().isEmpty());
    }
}

void TestReceiptLogic::markingCodeOnUnreturnedSales()
{
    const QString code = QStringLiteral("MDEwNDYwMDQzOTkzMTI1Nj'IxJ");
    const ReceiptItemLogic any{QString()};
    ReceiptItem sale = makeItem("sale", 100, 1);
    sale.setMarkcode(code);
    store(sale);
    QVERIFY(any.isContainsCode(code).result());
    QVERIFY(!any.isContainsCode(QStringLiteral("other")).result());

    ReceiptItem giveBack = makeItem("return", 100, 1, "rr");
    giveBack.setMarkcode(code);
    giveBack.setReturnUuid(QStringLiteral("sale"));
    store(giveBack);
    QVERIFY(!any.isContainsCode(code).result());

    giveBack.setDeletedAt(at(1));
    store(giveBack);
    QVERIFY(any.isContainsCode(code).result());
}

void TestReceiptLogic::tags()
{
    for (const auto &[uuid, created, deleted] : {std::tuple{"t2", 1, false}, std::tuple{"t1", 1, false},
                                                 std::tuple{"t0", 0, true}, std::tuple{"tx", 0, false}}) {
        ReceiptItemTag tag;
        tag.setUuid(QString::fromLatin1(uuid));
        tag.setReceiptItemUuid(QString::fromLatin1(uuid) == QLatin1String("tx") ? QStringLiteral("other") : QStringLiteral("a"));
        tag.setCreatedAt(at(created));
        if (deleted)
            tag.setDeletedAt(at(5));
        store(tag);
    }
    QStringList live;
    for (const ReceiptItemTag &tag : ReceiptItemLogic(QStringLiteral("a")).tags(false).result())
        live << tag.uuid();
    QCOMPARE(live, (QStringList{"t1", "t2"}));
    QStringList all;
    for (const ReceiptItemTag &tag : ReceiptItemLogic(QStringLiteral("a")).tags(true).result())
        all << tag.uuid();
    QCOMPARE(all, (QStringList{"t0", "t1", "t2"}));
    QVERIFY(ReceiptItemLogic(QStringLiteral("none")).tags(true).result().isEmpty());
}

void TestReceiptLogic::offeredTag_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QStringList>("others");
    QTest::newRow("whole-menu group, several allowed") << "plain" << "hot" << true << QStringList{};
    QTest::newRow("single choice lists the others, removed included") << "plain" << "big" << true
                                                                       << QStringList{"small", "old-size"};
    QTest::newRow("removed tag") << "plain" << "old-size" << false << QStringList{};
    QTest::newRow("rule for recipe X, item with X") << "with-x" << "spicy" << true << QStringList{};
    QTest::newRow("rule for recipe X, item with Y") << "with-y" << "spicy" << false << QStringList{};
    QTest::newRow("rule for the menu, item without recipe") << "plain" << "spicy" << true << QStringList{};
    QTest::newRow("group of a whole-menu menu group") << "with-y" << "vegan" << true << QStringList{};
    QTest::newRow("unknown item") << "nobody" << "hot" << false << QStringList{};
}

void TestReceiptLogic::offeredTag()
{
    QFETCH(QString, item);
    QFETCH(QString, tag);
    QFETCH(bool, offered);
    QFETCH(QStringList, others);
    run(QStringLiteral("INSERT INTO menu (id, uuid, name, price, is_bulk, is_active, is_free_price, sort_position,"
                       " created_at, updated_at) VALUES (1, 'm1', 'Суп', 100, 0, 1, 0, 0, 1, 1)"));
    run(QStringLiteral("INSERT INTO recipe (id, uuid, created_at, updated_at) VALUES (7, 'rx', 1, 1), (8, 'ry', 1, 1)"));
    run(QStringLiteral("INSERT INTO menu_tag_group (uuid, is_to_all, is_multiple, menu_group_uuid) VALUES"
                       " ('g-all', 1, NULL, NULL), ('g-size', 1, 0, NULL), ('g-rule', 0, 1, ''),"
                       " ('g-vegan', 0, 1, 'mg-all')"));
    run(QStringLiteral("INSERT INTO menu_group (uuid, is_to_all, created_at) VALUES ('mg-all', 1, 'x')"));
    run(QStringLiteral("INSERT INTO menu_tag (uuid, menu_tag_group_uuid, name, deleted_at) VALUES"
                       " ('hot', 'g-all', 'Горячее', NULL), ('big', 'g-size', 'Большой', NULL),"
                       " ('small', 'g-size', 'Малый', NULL), ('old-size', 'g-size', 'Старый', '2026'),"
                       " ('spicy', 'g-rule', 'Острое', NULL), ('vegan', 'g-vegan', 'Веган', NULL)"));
    run(QStringLiteral("INSERT INTO menu_group_rule (uuid, owner_uuid, owner_type, is_include, menu_uuid, recipe_uuid,"
                       " created_at) VALUES ('r1', 'g-rule', 'menu_tag_group', 1, 'm1', 'rx', 'x'),"
                       " ('r2', 'g-rule', 'menu_tag_group', 1, 'm1', NULL, 'x')"));
    ReceiptItem plain = makeItem("plain", 100, 1, "r1", 1);
    ReceiptItem withX = makeItem("with-x", 100, 1, "r1", 1);
    withX.setRecipeId(7);
    ReceiptItem withY = makeItem("with-y", 100, 1, "r1", 1);
    withY.setRecipeId(8);
    for (const ReceiptItem &i : {plain, withX, withY})
        store(i);

    const std::optional<OfferedMenuTag> result = ReceiptItemLogic(item).offeredTag(tag).result();
    QCOMPARE(result.has_value(), offered);
    if (offered) {
        QStringList got = result->otherTagUuids;
        got.sort();
        others.sort();
        QCOMPARE(got, others);
    }
}

void TestReceiptLogic::amounts()
{
    store(order(QStringLiteral("o1"), QStringLiteral("shift")));
    store(receipt("full", "o1", "full"));
    Receipt advance = receipt("adv", "o1", "advance");
    advance.setIsPaid(true);
    store(advance);
    Receipt unpaidAdvance = receipt("adv-unpaid", "o1", "advance");
    store(unpaidAdvance);
    Receipt otherEntity = receipt("adv-other", "o1", "pre_payment", "le");
    otherEntity.setIsPaid(true);
    store(otherEntity);
    store(makeItem("a", 6000, 1, "full"));
    store(makeItem("b", 3600, 1, "full"));
    ReceiptItem deleted = makeItem("c", 5000, 1, "full");
    deleted.setDeletedAt(at(1));
    store(deleted);
    store(payment("p-full", "full", 1400));
    store(payment("p-adv", "adv", 4800));
    store(payment("p-unpaid", "adv-unpaid", 1000));
    store(payment("p-other", "adv-other", 1000));

    const ReceiptLogic full(QStringLiteral("full"));
    QCOMPARE(full.totalItems().result(), 9600);
    QCOMPARE(full.prepaidAmount().result(), 4800);
    store(payment("p-adv2", "adv", 12700));
    QCOMPARE(full.prepaidAmount().result(), 8200);
    QCOMPARE(ReceiptLogic(QStringLiteral("adv")).prepaidAmount().result(), 0);
    QCOMPARE(ReceiptLogic(QStringLiteral("none")).prepaidAmount().result(), 0);
    QCOMPARE(ReceiptLogic(QStringLiteral("none")).totalItems().result(), 0);

    Receipt ret1 = receipt("ret1", "o1", "return");
    ret1.setReturnUuid(QStringLiteral("full"));
    Receipt ret2 = ret1;
    ret2.setUuid(QStringLiteral("ret2"));
    Receipt retDeleted = ret1;
    retDeleted.setUuid(QStringLiteral("ret3"));
    retDeleted.setDeletedAt(at(1));
    Receipt notReturn = ret1;
    notReturn.setUuid(QStringLiteral("ret4"));
    notReturn.setType(QStringLiteral("full"));
    for (const Receipt &r : {ret1, ret2, retDeleted, notReturn})
        store(r);
    store(payment("rp1", "ret1", 300, 1));
    store(payment("rp2", "ret2", 200, 1));
    store(payment("rp3", "ret2", 50, 2));
    store(payment("rp4", "ret3", 1000, 1));
    store(payment("rp5", "ret4", 1000, 1));
    QCOMPARE(full.returnedAmount().result(), 550);
    QCOMPARE(full.returnedByPaymentType().result(), (QHash<int, int>{{1, 500}, {2, 50}}));
    QCOMPARE(ReceiptLogic(QStringLiteral("none")).returnedAmount().result(), 0);
    QVERIFY(ReceiptLogic(QStringLiteral("none")).returnedByPaymentType().result().isEmpty());
}

void TestReceiptLogic::advanceIsOffsetOnce()
{
    // Two full receipts of one order must not both be offered the whole advance.
    store(order(QStringLiteral("o1"), QStringLiteral("shift")));
    Receipt advance = receipt("adv", "o1", "advance");
    advance.setIsPaid(true);
    store(advance);
    store(payment("p-adv", "adv", 5000));
    Receipt first = receipt("first", "o1", "full");
    first.setIsPaid(true);
    store(first);
    store(makeItem("a", 3000, 1, "first"));
    store(payment("p-first", "first", 1000));
    store(receipt("second", "o1", "full"));
    store(makeItem("b", 4000, 1, "second"));

    QCOMPARE(ReceiptLogic(QStringLiteral("second")).prepaidAmount().result(), 3000);
    QCOMPARE(ReceiptLogic(QStringLiteral("first")).prepaidAmount().result(), 2000);
}

void TestReceiptLogic::itemChecks()
{
    ReceiptItem inWork = makeItem("a", 100, 1, "r1", 1, 1);
    inWork.setInWork(true);
    inWork.setRecipeId(7);
    ReceiptItem idle = makeItem("b", 100, 1, "r1", 1, 3);
    ReceiptItem deletedInWork = makeItem("c", 100, 1, "r1", 1, 2);
    deletedInWork.setInWork(true);
    deletedInWork.setDeletedAt(at(5));
    ReceiptItem elsewhere = makeItem("d", 100, 1, "r2", 1);
    elsewhere.setInWork(true);
    ReceiptItem blocked = makeItem("e", 100, 1, "r1", 2, 2);
    blocked.setEgaisStatus(QStringLiteral("Blocked"));
    for (const ReceiptItem &item : {inWork, idle, deletedInWork, elsewhere, blocked})
        store(item);
    store(receipt("r1", "o1", "full"));
    run(QStringLiteral("INSERT INTO nomenclature (id, uuid, sale_specification, created_at, updated_at)"
                       " VALUES (1, 'n1', 'strong_alcohol', 1, 1)"));
    run(QStringLiteral("INSERT INTO menu (id, uuid, name, price, is_bulk, is_active, is_free_price, sort_position,"
                       " nomenclature_id, created_at, updated_at) VALUES (3, 'm3', 'Водка', 100, 0, 1, 0, 0, 1, 1, 1)"));

    const ReceiptLogic logic(QStringLiteral("r1"));
    QCOMPARE(logic.countInWork(1).result(), 1);
    QVERIFY(logic.existItem({}).result());
    QVERIFY(!logic.existItem({"a", "b", "e"}).result());
    QVERIFY(logic.existItem({"a", "b", "d"}).result());
    QCOMPARE(uuidsOf(logic.groupsItems(1, 0).result()), (QStringList{"b", "a"}));
    QCOMPARE(uuidsOf(logic.groupsItems(1, 7).result()), QStringList{"a"});
    QVERIFY(!logic.hasBlockItems().result());
    blocked.setEgaisStatus(QStringLiteral("blocked"));
    store(blocked);
    QVERIFY(logic.hasBlockItems().result());
    QVERIFY(!ReceiptLogic(QStringLiteral("r2")).hasBlockItems().result());

    QVERIFY(!logic.needEgais().result());
    ReceiptItem vodka = makeItem("f", 100, 1, "r1", 3);
    vodka.setDeletedAt(at(1));
    store(vodka);
    QVERIFY(logic.needEgais().result());

    const ReceiptLogic nobody{QString()};
    QCOMPARE(nobody.countInWork(1).result(), 0);
    QVERIFY(!nobody.existItem({}).result());
    QVERIFY(nobody.groupsItems(1, 0).result().isEmpty());
    QVERIFY(nobody.kktLines(true).result().isEmpty());
}

void TestReceiptLogic::fiscalLines()
{
    run(QStringLiteral("INSERT INTO nomenclature (id, uuid, sale_specification, created_at, updated_at) VALUES"
                       " (1, 'n1', 'simple', 1, 1), (2, 'n2', NULL, 1, 1), (3, 'n3', 'strong_alcohol', 1, 1)"));
    run(QStringLiteral("INSERT INTO kkt_payment_object (id, system_code, system_name) VALUES (1, '1', 'Товар'),"
                       " (2, '33', 'Маркированный')"));
    run(QStringLiteral("INSERT INTO menu (id, uuid, name, price, is_bulk, is_active, is_free_price, sort_position,"
                       " nomenclature_id, kkt_payment_object_id, created_at, updated_at) VALUES"
                       " (12, 'm12', 'Чай', 15000, 0, 1, 0, 0, 1, 1, 1, 1), (13, 'm13', 'Пиво', 100, 1, 1, 0, 0, 2, 1, 1, 1),"
                       " (14, 'm14', 'Табак', 100, 0, 1, 0, 0, 2, 2, 1, 1), (15, 'm15', 'Водка', 100, 0, 1, 0, 0, 3, 1, 1, 1),"
                       " (16, 'm16', 'Кофе', 100, 0, 1, 0, 0, 2, 1, 1, 1)"));
    const auto line = [](const QString &uuid, int menuId) {
        ReceiptItem item = makeItem(uuid, 15000, 1, "r1", menuId);
        item.setRecipeId(3);
        item.setRecipePrice(500);
        return item;
    };
    ReceiptItem changed = line("changed", 12);
    changed.setIsRecipeChange(true);
    ReceiptItem deleted = line("deleted", 12);
    deleted.setDeletedAt(at(1));
    for (const ReceiptItem &item : {line("tea1", 12), line("tea2", 12), changed, line("beer", 13), line("tobacco", 14),
                                    line("vodka", 15), line("coffee", 16), line("no-menu", 99), deleted})
        store(item);

    const QHash<QString, QString> grouped = ReceiptLogic(QStringLiteral("r1")).kktLines(true).result();
    QCOMPARE(grouped.size(), 8);
    QCOMPARE(grouped.value(QStringLiteral("tea1")), QStringLiteral("12_3_15500__0"));
    QCOMPARE(grouped.value(QStringLiteral("tea2")), QStringLiteral("12_3_15500__0"));
    QCOMPARE(grouped.value(QStringLiteral("coffee")), QStringLiteral("16_3_15500__0"));
    QCOMPARE(grouped.value(QStringLiteral("no-menu")), QStringLiteral("99_3_15500__0"));
    for (const QString &own : {"changed", "beer", "tobacco", "vodka"})
        QCOMPARE(grouped.value(own), own);

    const QHash<QString, QString> single = ReceiptLogic(QStringLiteral("r1")).kktLines(false).result();
    QCOMPARE(single.value(QStringLiteral("tea1")), QStringLiteral("tea1"));
    QVERIFY(!single.contains(QStringLiteral("deleted")));
}

void TestReceiptLogic::payments()
{
    store(payment("p1", "r'1", 100));
    store(payment("p2", "r2", 200));
    ReceiptPayment removed = payment("p3", "r2", 300);
    removed.setDeletedAt(at(1));
    store(removed);
    store(payment("p4", "%1", 400));

    const ReceiptPaymentLogic any(QStringLiteral("whatever"));
    QCOMPARE(any.receiptPayments().result().size(), 3);
    QCOMPARE(any.listByReceipts({"r'1", "r2", "r2", "none"}).result().size(), 2);
    QVERIFY(any.listByReceipts({}).result().isEmpty());
    QCOMPARE(any.byReceipt(QStringLiteral("r'1")).result().first().uuid(), QStringLiteral("p1"));
    QCOMPARE(any.byReceipt(QStringLiteral("%1")).result().first().amount(), 400);
    QCOMPARE(ReceiptPaymentLogic(QStringLiteral("p3")).receiptPayment().result().deleted_at(), at(1));
    QVERIFY(!ReceiptPaymentLogic(QString()).receiptPayment().result().isValid());
}

void TestReceiptLogic::failureTravelsThroughFuture()
{
    run(QStringLiteral("DROP TABLE receipt_item"));
    bool continued = false;
    QFuture<QList<ReceiptItem>> future =
        ReceiptLogic(QStringLiteral("r1")).items().then([&continued](const QList<ReceiptItem> &items) {
            continued = true;
            return items;
        });
    QVERIFY_THROWS_EXCEPTION(DBException, future.waitForFinished());
    QVERIFY(!continued);
}

void TestReceiptLogic::freeItemOfPromotion()
{
    FakeMathCoreContext context;
    MathCoreService service(&context);
    store(order(QStringLiteral("o1"), QStringLiteral("shift")));
    store(receipt("r1", "o1", "full"));
    const QJsonArray twoPlusOne{2};
    Menu menu = makeMenu(5);

    Order o = order(QStringLiteral("o1"), QStringLiteral("shift"));
    QVERIFY(!service.isNPlusOneFreeItemForOrder(o, menu, 0, true, twoPlusOne));
    store(makeItem("a", 100, 1, "r1", 5));
    QVERIFY(!service.isNPlusOneFreeItemForOrder(o, menu, 0, true, twoPlusOne));
    store(makeItem("b", 100, 1, "r1", 5));
    QVERIFY(service.isNPlusOneFreeItemForOrder(o, menu, 0, true, twoPlusOne));
    QVERIFY(!service.isNPlusOneFreeItemForOrder(o, menu, 0, false, twoPlusOne));
    QVERIFY(!service.isNPlusOneFreeItem(QStringLiteral("r1"), 5, 0, true, QJsonArray{}));
    QVERIFY(service.isNPlusOneFreeItem(QStringLiteral("r1"), 5, 0, true, QJsonArray{1}) == false);
}

void TestReceiptLogic::bonusSpending()
{
    FakeMathCoreContext context;
    MathCoreService service(&context);
    QList<ReceiptItem> items{makeItem("a", 1000, 1, "r1", 1, 1), makeItem("b", 2000, 1, "r1", 2, 2)};
    for (const ReceiptItem &item : items)
        store(item);

    QList<ReceiptItem> spent = service.spendBonus(items, 1000, true);
    QCOMPARE(spent[0].expense_bonus(), 333);
    QCOMPARE(spent[1].expense_bonus(), 667);
    QCOMPARE(spent[0].total(), 667);
    QCOMPARE(spent[1].total(), 1333);

    // Spending more on lines that already carry bonus takes only the new share off them.
    const QList<ReceiptItem> again = service.spendBonus(spent, 300, true);
    QCOMPARE(again[0].expense_bonus() + again[1].expense_bonus(), 1300);
    QCOMPARE(again[0].total() + again[1].total(), 3000 - 1300);
    QCOMPARE(again[0].total() + again[0].expense_bonus(), 1000);
    QCOMPARE(again[0].price(), 1000 - again[0].expense_bonus());

    QCOMPARE(service.spendBonus(items, 0, true)[0].changed_mask(), items[0].changed_mask());

    // A minimum price leaves room for 50 on a line of 250 at quantity 2.
    ReceiptItem floor = makeItem("c", 125, 2, "r1", 3, 3);
    floor.setMinPrice(100);
    store(floor);
    const QList<ReceiptItem> capped = service.spendBonus({floor}, 200, true);
    QCOMPARE(capped[0].expense_bonus(), 50);
    QCOMPARE(capped[0].total(), 200);

    // Two lines of one fiscal line keep a shared unit price; a line of its own stays reachable.
    QList<ReceiptItem> same{makeItem("d", 333, 1, "r2", 4, 4), makeItem("e", 333, 1, "r2", 4, 5)};
    for (const ReceiptItem &item : same)
        store(item);
    QCOMPARE(service.fiscalLineGroups(same), (QList<QList<int>>{{0, 1}}));
    const QList<ReceiptItem> fitted = service.spendBonus(same, 101, true);
    QCOMPARE(fitted[0].total(), fitted[1].total());
    QVERIFY(fitted[0].expense_bonus() + fitted[1].expense_bonus() <= 101);
    context.settings.is_group_receipt_item = false;
    QCOMPARE(service.fiscalLineGroups(same), (QList<QList<int>>{{0}, {1}}));
}

void TestReceiptLogic::itemDiscountBase()
{
    FakeMathCoreContext context;
    MathCoreService service(&context);
    ReceiptItem item = makeItem("a", 25000, 2);
    item.setIsRecipeChange(true);
    store(item);
    ReceiptItemRecipeChange change;
    change.setUuid(QStringLiteral("rc"));
    change.setReceiptItemUuid(QStringLiteral("a"));
    change.setTotal(3000);
    store(change);
    QCOMPARE(service.itemDiscountBase(QStringLiteral("a")).result(), 53000);
    const int offThread = TestSupport::onWorkerThread([&service] {
        QFuture<int> future = service.itemDiscountBase(QStringLiteral("a"));
        return future.isFinished() ? future.result() : -1;
    });
    QCOMPARE(offThread, 53000);
}

QTEST_GUILESS_MAIN(TestReceiptLogic)
#include "tst_receiptlogic.moc"
