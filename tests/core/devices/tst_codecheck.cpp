/*
 * Checks which items need a marking code, which scanned codes are refused and which GTIN and stock
 * are found for an item. Before a test, init fills a fixture database with payment kinds, a sold
 * code and a returned one, then builds the service on the fixture's environment. The helpers error
 * and gtin wait for the service's futures and hand back plain values. setHoreca switches the point
 * configuration, which turns the code checks off and the GTIN lookup on.
 */
#include "itemflowfixture.h"
#include "testnetworkclock.h"

#include "models/entity/kktpaymentobject.h"
#include "models/entity/menu.h"
#include "models/entity/nomenclature.h"
#include "services/devices/codecheckservice.h"
#include "services/env/appenv.h"
#include "shared/markirovkaparser.h"

#include <QtTest>

#include <memory>

namespace {

// Kept apart from the digits that follow it in a code, because a hex escape takes in every hex
// digit that comes next, and \x1d91 would be read as one character.
const QByteArray GS("\x1d");
// The three codes differ just in the part after 21, so the sale of one must not block another.
// Their product digits are kProductBarcode with a leading zero.
const QByteArray kSoldCode = "01" + QByteArray("04601234567890") + "21SOLD" + GS + "91EE11";
const QByteArray kReturnedCode = "01" + QByteArray("04601234567890") + "21RETURNED" + GS + "91EE11";
const QByteArray kFreshCode = "01" + QByteArray("04601234567890") + "21FRESH" + GS + "91EE11";
const QByteArray kProductBarcode("4601234567890");

const QString kNotACode = QStringLiteral("Это не код маркировки. Отсканируйте DataMatrix с упаковки");
const QString kAlreadySold = QStringLiteral("Позиция с таким кодом маркировки уже есть");

Menu menuWith(int id, int paymentObject)
{
    Menu menu;
    menu.setId(id);
    menu.setKktPaymentObjectId(paymentObject);
    return menu;
}

} // namespace

class TestCodeCheck : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The old fixture is released first; the assignment alone would build the new one while
        // the old one still exists.
        m_fx.reset();
        m_fx = std::make_unique<TestSupport::ItemFlowFixture>();
        QVERIFY(m_fx->isValid());
        const TestSupport::OrderFixture &db = m_fx->db();
        // Payment object 5 (kind 31) comes with the fixture; the other kinds beside it.
        for (const auto &[id, code] : QList<QPair<int, int>>{{6, 33}, {7, 30}, {8, 32}, {9, 1}})
            QVERIFY(db.insert("kkt_payment_object", {{"id", id}, {"system_code", QString::number(code)}, {"system_name", "k"}}));
        // Has to follow the inserts, so that the loaded model knows ids 6 to 9 too.
        QVERIFY(m_fx->loadPaymentObjects());

        // A sold code; a code sold and then returned.
        const QVariantMap line{{"menu_id", 13}, {"menu_price", 100}, {"price", 100}, {"quantity", 1}, {"total", 100},
                               {"status", "pending"}, {"created_at", TestSupport::OrderFixture::at("10:10")}};
        QVariantMap sold = line;
        sold.insert("markcode", QString::fromLatin1(kSoldCode.toBase64()));
        QVERIFY(db.addItem(m_fx->uuid("sold"), m_fx->uuid("r1"), sold));
        QVariantMap returned = line;
        returned.insert("markcode", QString::fromLatin1(kReturnedCode.toBase64()));
        QVERIFY(db.addItem(m_fx->uuid("returned"), m_fx->uuid("r1"), returned));
        QVariantMap giveBack = returned;
        // The give-back line repeats the code and points to the returned line, so this code was
        // sold once and returned once.
        giveBack.insert("return_uuid", m_fx->uuid("returned"));
        QVERIFY(db.addItem(m_fx->uuid("giveback"), m_fx->uuid("r1"), giveBack));

        m_service = std::make_unique<CodeCheckService>(m_fx->env());
    }

    void cleanup()
    {
        m_service.reset();
        m_fx.reset();
    }

    // paymentObject is the id in kkt_payment_object, while the row title gives the system_code
    // that decides: ids 5 and 6 carry 31 and 33. The last two rows have no stored payment object.
    void markedKinds_data()
    {
        QTest::addColumn<int>("paymentObject");
        QTest::addColumn<bool>("marked");
        QTest::newRow("kind 31") << 5 << true;
        QTest::newRow("kind 33") << 6 << true;
        QTest::newRow("kind 30") << 7 << false;
        QTest::newRow("kind 32") << 8 << false;
        QTest::newRow("kind 1") << 9 << false;
        QTest::newRow("none") << 0 << false;
        QTest::newRow("unknown id") << 999 << false;
    }

    // The service and the payment object model have to agree on a kind, and needMarkcode follows
    // them unless the nomenclature is a keg.
    void markedKinds()
    {
        QFETCH(int, paymentObject);
        QFETCH(bool, marked);
        QCOMPARE(m_service->isMarkedGoods(paymentObject), marked);
        QCOMPARE(m_fx->env()->kktPaymentObjectModel.paymentObject(paymentObject).isMarked(), marked);
        Nomenclature bottle;
        QCOMPARE(m_service->needMarkcode(menuWith(13, paymentObject), bottle), marked);
        // A keg's glasses are sold by the keg's code.
        for (const char *keg : {"keg_alcohol", "keg_non_alcohol"}) {
            Nomenclature draught;
            draught.sale_specification = QString::fromLatin1(keg);
            QVERIFY(!m_service->needMarkcode(menuWith(13, paymentObject), draught));
        }
        // A product barcode is refused only where a code is needed.
        QCOMPARE(error(paymentObject, kProductBarcode), marked ? kNotACode : QString());
    }

    void systemCodes()
    {
        // The sweep covers the neighbours too, so widening the rule to 30 or 32 would show up
        // here.
        QList<int> marked;
        for (int code = 0; code <= 40; ++code)
            if (isMarkedSystemCode(code))
                marked.append(code);
        QCOMPARE(marked, (QList<int>{31, 33}));
    }

    void soldAndReturnedCodes_data()
    {
        QTest::addColumn<int>("paymentObject");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fresh code") << 5 << kFreshCode << QString();
        QTest::newRow("sold code") << 5 << kSoldCode << kAlreadySold;
        // Compared as the Base64 of the trimmed code.
        QTest::newRow("sold code with blanks") << 5 << " " + kSoldCode + "\r\n" << kAlreadySold;
        QTest::newRow("returned code sells again") << 5 << kReturnedCode << QString();
        // An unmarked kind lifts the demand for a code, not the check for an earlier sale, so a
        // sold code is refused here too.
        QTest::newRow("sold code on an unmarked item") << 9 << kSoldCode << kAlreadySold;
        QTest::newRow("no code on an unmarked item") << 0 << kProductBarcode << QString();
    }

    void soldAndReturnedCodes()
    {
        QFETCH(int, paymentObject);
        QFETCH(QByteArray, code);
        QFETCH(QString, expected);
        QCOMPARE(error(paymentObject, code), expected);
    }

    void horecaChecksNothing()
    {
        setHoreca(true);
        QVERIFY(!m_service->isMarkedGoods(5));
        QVERIFY(!m_service->needMarkcode(menuWith(13, 5), Nomenclature()));
        for (const QByteArray &code : {kProductBarcode, kSoldCode, kFreshCode}) {
            const QFuture<QString> answer = m_service->markcodeError(menuWith(13, 5), MarkirovkaParser(code));
            // Checked without waiting: the answer has to be ready when the call returns, even for
            // a code that was already sold.
            QVERIFY(answer.isFinished());
            QCOMPARE(answer.result(), QString());
        }
    }

    void truesignGtin()
    {
        const TestSupport::OrderFixture &db = m_fx->db();
        // menuWith sets no legal entity or nomenclature, so the service has to take them from the
        // stored menu row. Item 10 loses its nomenclature below, which leaves it without a
        // barcode.
        QVERIFY(db.exec("UPDATE menu SET legal_entity_uuid = 'le-x', nomenclature_id = 100 WHERE id = 13"));
        QVERIFY(db.exec("UPDATE menu SET nomenclature_id = 0 WHERE id = 10"));
        // Item 13 can be reached by its own barcodes or through nomenclature 100. NOT-MARKED and
        // GONE are main barcodes as well, so they could be picked if from_truesign or deleted_at
        // were ignored.
        const QList<QVariantMap> barcodes{
            {{"id", 10}, {"nomenclature_id", 100}, {"barcode", "BY-NOMENCLATURE"}, {"from_truesign", 1}, {"is_main", 1}},
            {{"id", 11}, {"menu_id", 13}, {"barcode", "OWN-11"}, {"from_truesign", 1}, {"is_main", 0}},
            {{"id", 12}, {"menu_id", 13}, {"barcode", "OWN-MAIN"}, {"from_truesign", 1}, {"is_main", 1}},
            {{"id", 13}, {"menu_id", 13}, {"barcode", "NOT-MARKED"}, {"from_truesign", 0}, {"is_main", 1}},
            {{"id", 14}, {"menu_id", 13}, {"barcode", "GONE"}, {"from_truesign", 1}, {"is_main", 1},
             {"deleted_at", TestSupport::OrderFixture::at("09:00")}},
        };
        for (const QVariantMap &barcode : barcodes)
            QVERIFY(db.insert("barcode", barcode));
        int n = 0;
        // Stock is summed for the item's legal entity: le-x has 3 + 4.5 = 7.5, and the 100 of le-y
        // must stay out.
        for (const auto &[entity, quantity] : QList<QPair<QString, double>>{{"le-x", 3}, {"le-x", 4.5}, {"le-y", 100}})
            QVERIFY(db.insert("barcode_truesign_remain", {{"uuid", QString::number(++n)}, {"legal_entity_uuid", entity},
                                                          {"gtin", "OWN-MAIN"}, {"remain_quantity", quantity},
                                                          {"created_at", "2026-01-01"}, {"updated_at", "2026-01-01"}}));

        // Outside HoReCa nothing is looked up.
        QCOMPARE(gtin(menuWith(13, 5)), (QPair<QString, double>{QString(), 0}));
        setHoreca(true);
        QCOMPARE(gtin(menuWith(13, 5)), (QPair<QString, double>{"OWN-MAIN", 7.5}));
        QCOMPARE(gtin(menuWith(13, 6)).first, QStringLiteral("OWN-MAIN"));
        // Unmarked kinds and items without a marked barcode give the empty answer.
        QCOMPARE(gtin(menuWith(13, 9)), (QPair<QString, double>{QString(), 0}));
        QCOMPARE(gtin(menuWith(10, 5)), (QPair<QString, double>{QString(), 0}));
        // Without the item's own main barcode: its other own one, before the nomenclature's.
        QVERIFY(db.exec("UPDATE barcode SET deleted_at = '2026-01-01' WHERE id = 12"));
        // The stock rows all belong to OWN-MAIN, so this barcode is found with a quantity of 0.
        QCOMPARE(gtin(menuWith(13, 5)), (QPair<QString, double>{"OWN-11", 0}));
        QVERIFY(db.exec("UPDATE barcode SET deleted_at = '2026-01-01' WHERE id = 11"));
        QCOMPARE(gtin(menuWith(13, 5)).first, QStringLiteral("BY-NOMENCLATURE"));
    }

private:
    void setHoreca(bool horeca)
    {
        // Replaces the whole configuration, so fields other than is_horeca return to their
        // defaults.
        PointConfig config;
        config.is_horeca = horeca;
        m_fx->env()->pointConfig.set(config);
    }

    // Turns the asynchronous answer into a plain text. If the wait gives up, the marker text
    // equals neither the empty answer nor one of the two messages, so the comparison fails instead
    // of blocking in result().
    QString error(int paymentObject, const QByteArray &code) const
    {
        const QFuture<QString> answer = m_service->markcodeError(menuWith(13, paymentObject), MarkirovkaParser(code));
        if (!TestSupport::waitForFuture(answer))
            return QStringLiteral("(still running)");
        return answer.result();
    }

    QPair<QString, double> gtin(const Menu &menu) const
    {
        const QFuture<TruesignGtin> answer = m_service->truesignGtin(menu);
        if (!TestSupport::waitForFuture(answer))
            return {QStringLiteral("(still running)"), -1};
        return {answer.result().gtin, answer.result().remain_quantity};
    }

    // Declared before the service, which works on the fixture's environment: members are destroyed
    // in reverse order, so the service goes first, as in cleanup.
    std::unique_ptr<TestSupport::ItemFlowFixture> m_fx;
    std::unique_ptr<CodeCheckService> m_service;
};

QTEST_MAIN(TestCodeCheck)
#include "tst_codecheck.moc"
