/*
 * Runs the scenarios for marking codes and item tags against a fixture database, sending each
 * command by its key with JSON arguments. A scenario goes through the same path: init() seeds
 * products, barcodes and waiting items and makes o1 the current order, run() returns the command's
 * answer as a string list, and SQL queries then check the stored rows. The journal is compared
 * too, so an accepted change must be recorded and a refused one must leave neither a row change
 * nor a journal entry. Tag scenarios call addTags() first, since init() creates no tags.
 */
#include "itemflowfixture.h"

#include "services/env/appenv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Kept as a separate constant because a hex escape takes in every hex digit after it: written
// inline before "91EE11", the escape would swallow those characters too.
const QByteArray GS("\x1d");
// The product of barcode 1 (menu 13, marked goods) as a DataMatrix with a crypto tail.
const QByteArray kGtin("04601234567890");
// Made of 01 with the 14-digit GTIN, 21 with the serial, then the tail fields, split by GS because
// a serial has no fixed length. The serial holds a quote and a %1, which mean something to SQL
// text and to QString::arg(), so the queries below only ever insert its Base64 form.
const QByteArray kCode = "01" + kGtin + "21AB'C%1" + GS + "91EE11" + GS + "92Zm9vYmFy";
// Same product, different serial: the two codes lead to one menu position but count as two units.
const QByteArray kOtherCode = "01" + kGtin + "21SECOND" + GS + "91EE11";

// Codes travel in the arguments and are stored in markcode as Base64, since the raw bytes include
// a control character. The result is plain ASCII, so fromLatin1() loses nothing.
QString base64(const QByteArray &code)
{
    return QString::fromLatin1(code.toBase64());
}

// Success has two forms: attaching a code and toggling a tag answer with an empty list, creating
// an item answers with the single string "false". The refusals checked below have two strings, a
// message and a detail that may be empty.
const QStringList kDone;
const QStringList kAdded{QStringLiteral("false")};
// Carries an exclamation mark. The "nothing weighed" row expects the same words without it, so
// that row spells its text out.
const QString kCannot = QStringLiteral("Невозможно изменить заказ!");

} // namespace

// Qt Test runs the private slots, calling init() and cleanup() around each function and each data
// row, so no row sees changes made by another. A slot ending in _data supplies the rows for its
// namesake. Helpers stay outside the slots section, otherwise they would run as tests.
class TestMarkingFlows : public QObject
{
    Q_OBJECT

private:
    // Items and receipts are addressed through this mapping of short names. Tag ids such as "tA"
    // are used literally, so they must not be passed through it.
    QString u(const char *base) const { return m_fx->uuid(base); }
    QVariant value(const QString &sql) const { return m_fx->value(sql); }
    QStringList run(const QString &key, const QJsonObject &args) const { return m_fx->run(key, args); }

    // Starts from a default PointConfig, so everything except is_horeca has its default value in
    // the configuration that is set.
    void setHoreca(bool horeca)
    {
        PointConfig config;
        config.is_horeca = horeca;
        m_fx->env()->pointConfig.set(config);
    }

    // "name" of the live tags of an item, sorted.
    QStringList liveTags(const char *item) const
    {
        // An item whose tags are all removed gives an empty list, because toggling off leaves the
        // row in place with deleted_at filled.
        QStringList names;
        QSqlQuery query(QSqlDatabase::database());
        query.prepare(QStringLiteral("SELECT name FROM receipt_item_tag WHERE receipt_item_uuid = ? AND deleted_at IS NULL"
                                     ));
        query.addBindValue(u(item));
        query.exec();
        while (query.next())
            names << query.value(0).toString();
        // Rows come back in no promised order. Sorting goes by character code, so expected lists
        // must be written that way: "Без соли", "Большой", "Острое".
        names.sort();
        return names;
    }

    // A cheap fingerprint of the tag table: the row count and the latest change time. For an empty
    // table it is "0/"; without IFNULL the NULL maximum would turn the whole concatenation into
    // NULL.
    QString tagRows() const
    {
        return value(QStringLiteral("SELECT COUNT(*) || '/' || IFNULL(MAX(updated_at), '') FROM receipt_item_tag")).toString();
    }

private slots:
    void init()
    {
        // A failed set-up skips cleanup(): the last fixture must be gone before the next opens the database.
        m_fx.reset();
        // Plain assignment would build the new fixture before destroying the old one, hence the
        // separate reset above.
        m_fx = std::make_unique<TestSupport::ItemFlowFixture>();
        QVERIFY(m_fx->isValid());
        const TestSupport::OrderFixture &db = m_fx->db();
        // Menu 13 is sold with a marking code (payment object 5, kind 31); menu 16 is a marked
        // draught position; barcodes name menu 13 by its GTIN, menu 10 by a weight code, and a
        // position that is gone.
        QVERIFY(db.insert("nomenclature", {{"id", 102}, {"uuid", "n102"}, {"sale_specification", "keg_alcohol"},
                                           {"created_at", TestSupport::OrderFixture::at("00:00")},
                                           {"updated_at", TestSupport::OrderFixture::at("00:00")}}));
        // Shares payment object 5 with menu 13; the link to nomenclature 102, of keg_alcohol, is
        // what sets it apart as a draught position.
        QVERIFY(db.insert("menu", {{"id", 16}, {"uuid", "m16"}, {"name", "Пиво"}, {"nomenclature_id", 102}, {"price", 40000},
                                   {"is_bulk", 1}, {"is_active", 1}, {"is_free_price", 0}, {"sort_position", 0},
                                   {"kkt_payment_object_id", 5}, {"legal_entity_uuid", "le1"}, {"taxation", "osn"},
                                   {"created_at", TestSupport::OrderFixture::at("00:00")},
                                   {"updated_at", TestSupport::OrderFixture::at("00:00")}}));
        // The price of 20000 enters the weight check: 1.234 of menu 10 must total 24680.
        QVERIFY(db.exec(QStringLiteral("UPDATE menu SET price = 20000, legal_entity_uuid = 'le1', taxation = 'osn'"
                                       " WHERE id IN (10, 13)")));
        QVERIFY(db.insert("barcode", {{"id", 1}, {"menu_id", 13}, {"barcode", QString::fromLatin1(kGtin)}}));
        // A weight barcode stored with zeros where the scanned label has its weight. A label
        // 2212345012345 shares the first seven digits, followed by 01234 for 1.234 and a last
        // digit.
        QVERIFY(db.insert("barcode", {{"id", 2}, {"menu_id", 10}, {"barcode", "2212345000000"}}));
        // No menu row 999 is added, so this barcode is found while its position is not, which has
        // its own refusal text.
        QVERIFY(db.insert("barcode", {{"id", 3}, {"menu_id", 999}, {"barcode", "4600000000999"}}));
        // Points at the existing menu 13, so a refusal can only come from the barcode's own
        // deleted_at.
        QVERIFY(db.insert("barcode", {{"id", 4}, {"menu_id", 13}, {"barcode", "4600000000777"},
                                      {"deleted_at", TestSupport::OrderFixture::at("09:00")}}));
        // Items of o1 waiting for their code: a bottle and a draught glass; one with a code already.
        const QVariantMap line{{"menu_price", 20000}, {"price", 20000}, {"quantity", 1}, {"total", 20000},
                               {"status", "pending"}, {"created_at", TestSupport::OrderFixture::at("10:10")}};
        // Copies of the common line differ only in the fields a scenario depends on. The bottle is
        // in pending_scan, the state attachMarkcode() moves on to pending.
        QVariantMap bottle = line;
        bottle.insert("menu_id", 13);
        bottle.insert("rr_status", "pending_scan");
        QVERIFY(db.addItem(u("im"), u("r1"), bottle));
        QVariantMap glass = line;
        glass.insert("menu_id", 16);
        QVERIFY(db.addItem(u("ik"), u("r1"), glass));
        // Copied from the bottle, so it is still in pending_scan; the stored code alone makes it
        // refuse another one.
        QVariantMap marked = bottle;
        marked.insert("markcode", base64(kOtherCode));
        QVERIFY(db.addItem(u("imc"), u("r1"), marked));
        // Must follow the inserts above and precede the tests' own: payment objects 8 and 9, added
        // later by addForLaterScan(), are deliberately absent from this load.
        QVERIFY(m_fx->loadPaymentObjects());
        // The default for all tests. The refusal tests replace it with the order named in their
        // row.
        m_fx->useOrder("o1");
    }

    void cleanup() { m_fx.reset(); }

    void attachMarkcode()
    {
        // Scanners end the code with a line feed; the stored code is the trimmed one.
        QCOMPARE(run(QStringLiteral("attach_receipt_item_markcode"), {{"uuid", u("im")}, {"markcode", base64(kCode + "\n")}}),
                 kDone);
        // The four statuses are joined without separators. In SQL a NULL operand makes the whole
        // concatenation NULL, so a status left unset fails the comparison as surely as a wrong
        // one.
        QCOMPARE(value(QStringLiteral("SELECT markcode || '/' || rr_status || lmchz_status || oism_status || tspiot_status"
                                      " FROM receipt_item WHERE uuid = '%1'").arg(u("im"))).toString(),
                 base64(kCode) + QStringLiteral("/pendingpendingpendingpending"));
        QCOMPARE(m_fx->journal(), QStringList{"receipt_item"});
        const QJsonObject body =
            QJsonDocument::fromJson(value(QStringLiteral("SELECT body FROM sync")).toString().toUtf8()).object();
        // The body is compared by its exact set of keys: the columns that changed, the timestamps
        // and the uuid. Sending an unchanged column such as price would fail here.
        QStringList keys = body.keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"created_at", "lmchz_status", "markcode", "oism_status", "rr_status", "tspiot_status",
                                    "updated_at", "uuid"}));
        QCOMPARE(body.value("markcode").toString(), base64(kCode));

        // The same unit cannot be sold twice, not even on the other line.
        QCOMPARE(run(QStringLiteral("attach_receipt_item_markcode"), {{"uuid", u("im")}, {"markcode", base64(kCode)}}),
                 (QStringList{"У позиции уже есть код маркировки", ""}));
    }

    void attachRefusals_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("horeca");
        QTest::addColumn<QString>("item");
        // A QJsonValue rather than a string, so that a null can stand for an argument that is not
        // sent.
        QTest::addColumn<QJsonValue>("markcode");
        QTest::addColumn<QStringList>("answer");
        // Unknown, foreign and removed items share one answer, so the caller is not told which of
        // them it was.
        const QStringList notFound{"Позиция не найдена", ""};
        const QJsonValue code(base64(kCode));
        QTest::newRow("paid order") << "o2" << false << "i5" << code << QStringList{kCannot, "Заказ оплачен"};
        QTest::newRow("no code") << "o1" << false << "im" << QJsonValue() << QStringList{"Код маркировки пустой", ""};
        // Contains no character of the Base64 alphabet, so nothing is left after decoding and the
        // answer matches that for a missing code.
        QTest::newRow("nothing of Base64") << "o1" << false << "im" << QJsonValue("!!!***")
                                           << QStringList{"Код маркировки пустой", ""};
        QTest::newRow("unknown item") << "o1" << false << "nope" << code << notFound;
        QTest::newRow("item of another order") << "o1" << false << "i7" << code << notFound;
        QTest::newRow("removed item") << "o1" << false << "i4" << code << notFound;
        QTest::newRow("goods without marking") << "o1" << false << "i17" << code
                                               << QStringList{"Позиция продаётся без кода маркировки", ""};
        QTest::newRow("draught goods") << "o1" << false << "ik" << code
                                       << QStringList{"Позиция с крана продаётся по коду кеги", ""};
        // Same item and code as the successful attachMarkcode(); only the kind of point differs,
        // and it alone turns acceptance into refusal.
        QTest::newRow("horeca point") << "o1" << true << "im" << code
                                      << QStringList{"Позиция продаётся без кода маркировки", ""};
        // Sends kCode, which no item holds yet, so the refusal is about the item being taken and
        // not about a repeated code.
        QTest::newRow("item has a code") << "o1" << false << "imc" << code
                                         << QStringList{"У позиции уже есть код маркировки", ""};
        // The GTIN does name the right product, but without a serial it identifies no single unit.
        QTest::newRow("product barcode, no serial") << "o1" << false << "im" << QJsonValue(base64(kGtin))
                                                    << QStringList{"Это не код маркировки. Отсканируйте DataMatrix с упаковки", ""};
        // The code is held by item "imc", so uniqueness is checked across items and not just on
        // the target.
        QTest::newRow("code sold on another item") << "o1" << false << "im" << QJsonValue(base64(kOtherCode))
                                                   << QStringList{"Позиция с таким кодом маркировки уже есть", ""};
    }

    void attachRefusals()
    {
        QFETCH(QString, order);
        QFETCH(bool, horeca);
        QFETCH(QString, item);
        QFETCH(QJsonValue, markcode);
        QFETCH(QStringList, answer);
        // The temporary byte array lives until the end of the full expression, so the pointer is
        // valid for the call but must not be kept in a variable.
        m_fx->useOrder(order.toLatin1().constData());
        setHoreca(horeca);
        QJsonObject args{{"uuid", u(item.toLatin1().constData())}};
        // Null rows leave the key out altogether.
        if (!markcode.isUndefined() && !markcode.isNull())
            args.insert("markcode", markcode);
        // Covers all items, so a change to the wrong line is noticed as well. The IFNULL calls
        // matter: group_concat skips NULL values, and an item without a code or status would drop
        // out of the snapshot.
        const QString before = value(QStringLiteral("SELECT group_concat(IFNULL(markcode, '-') || IFNULL(rr_status, '-'), ',')"
                                                    " FROM receipt_item")).toString();
        QCOMPARE(run(QStringLiteral("attach_receipt_item_markcode"), args), answer);
        QCOMPARE(value(QStringLiteral("SELECT group_concat(IFNULL(markcode, '-') || IFNULL(rr_status, '-'), ',')"
                                      " FROM receipt_item"))
                     .toString(),
                 before);
        QCOMPARE(m_fx->journal(), QStringList());
    }

    void addByScannedCode()
    {
        // Found through the barcode of its GTIN: one unit, stored with its own code.
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"markcode", base64(kCode + "\r\n")}, {"qty", 5}}), kAdded);
        // The request asked for 5 but the stored quantity is 1, as one code stands for one unit.
        // Searching by the Base64 of the bare kCode also proves that the trailing CR and LF were
        // cut off.
        QCOMPARE(value(QStringLiteral("SELECT menu_id || '/' || quantity || '/' || rr_status || lmchz_status || oism_status"
                                      " || tspiot_status FROM receipt_item WHERE markcode = '%1'").arg(base64(kCode)))
                     .toString(),
                 QStringLiteral("13/1/pendingpendingpendingpending"));
        // The same scan without the line ending is still recognised as a repeat.
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"markcode", base64(kCode)}}),
                 (QStringList{"Позиция с таким кодом маркировки уже есть", ""}));

        // A weight barcode adds what was weighed.
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"markcode", base64("2212345012345")}, {"qty", 1}}), kAdded);
        // The label gives 1.234, and 1.234 * 20000 = 24680. The count shows that exactly one such
        // line was added to the receipt.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) || '/' || total FROM receipt_item WHERE menu_id = 10"
                                      " AND receipt_uuid = '%1' AND quantity = 1.234").arg(u("r1"))).toString(),
                 QStringLiteral("1/24680"));
    }

    void addByScannedCodeAtHorecaPoint()
    {
        // No unit is traced at a HoReCa point: the item keeps its product only and no check waits.
        setHoreca(true);
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"markcode", base64(kCode)}}), kAdded);
        // The serial and tail are gone and the 14-digit GTIN 04601234567890 is stored without its
        // leading zero, as 13 digits. A missing rr_status shows as "-".
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) || '/' || IFNULL(rr_status, '-') || '/' || menu_id FROM receipt_item"
                                      " WHERE markcode = '%1'").arg(base64("4601234567890"))).toString(),
                 QStringLiteral("1/-/13"));
    }

    // An item added by its tile with the code left for the payment terminal waits for that scan,
    // also when its payment object came after the terminal read the point's records.
    void addForLaterScan_data()
    {
        QTest::addColumn<int>("paymentObject");
        QTest::addColumn<bool>("horeca");
        QTest::addColumn<QString>("status");
        // Payment object 5 was loaded by init(), while 8 and 9 are inserted by the test after that
        // load.
        QTest::newRow("marked goods") << 5 << false << "pending_scan";
        QTest::newRow("marked goods not yet loaded") << 8 << false << "pending_scan";
        // Shows that an object missing from the load is not simply taken for marked goods: its
        // system_code decides, 1 here against 33 for object 8.
        QTest::newRow("plain goods not yet loaded") << 9 << false << "-";
        // Uses the same object 8 that gives pending_scan elsewhere, so the kind of point outweighs
        // the kind of goods.
        QTest::newRow("horeca point") << 8 << true << "-";
    }

    void addForLaterScan()
    {
        QFETCH(int, paymentObject);
        QFETCH(bool, horeca);
        QFETCH(QString, status);
        const TestSupport::OrderFixture &db = m_fx->db();
        QVERIFY(db.insert("kkt_payment_object", {{"id", 8}, {"system_code", "33"}, {"system_name", "marked"}}));
        QVERIFY(db.insert("kkt_payment_object", {{"id", 9}, {"system_code", "1"}, {"system_name", "commodity"}}));
        // Has to happen before the item is created, since the command is given only the menu id
        // and no payment object.
        QVERIFY(db.exec(QStringLiteral("UPDATE menu SET kkt_payment_object_id = %1 WHERE id = 13").arg(paymentObject)));
        setHoreca(horeca);
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 13}, {"qty", 1}, {"markcode_later", true}}), kAdded);
        // init() already added items of menu 13, so the new one is picked by the latest
        // created_at. All four statuses must agree, for example "-/-/-/-" when no scan is awaited.
        QCOMPARE(value(QStringLiteral("SELECT IFNULL(rr_status, '-') || '/' || IFNULL(lmchz_status, '-') || '/'"
                                      " || IFNULL(oism_status, '-') || '/' || IFNULL(tspiot_status, '-') FROM receipt_item"
                                      " WHERE menu_id = 13 AND created_at = (SELECT MAX(created_at) FROM receipt_item)"))
                     .toString(),
                 QStringList(4, status).join('/'));
    }

    void addRefusals_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("answer");
        // The two literals join in the middle of the 21 prefix, giving GTIN 04600000000001 with
        // serial XYZ. The code is well formed, but init() adds no barcode for that GTIN.
        QTest::newRow("unknown product") << QJsonObject{{"markcode", base64("01046000000000012" "1XYZ")}}
                                         << QStringList{"Код маркировки не найден", ""};
        QTest::newRow("barcode removed") << QJsonObject{{"markcode", base64("4600000000777")}}
                                         << QStringList{"Код маркировки не найден", ""};
        QTest::newRow("garbage") << QJsonObject{{"markcode", base64("\x01\x02 garbage")}}
                                 << QStringList{"Код маркировки не найден", ""};
        QTest::newRow("position gone") << QJsonObject{{"markcode", base64("4600000000999")}}
                                       << QStringList{"Позиция меню с таким кодом маркировки не найдена", ""};
        // The weight digits are all zero, so the barcode is found but the quantity comes to 0 and
        // is refused.
        QTest::newRow("nothing weighed") << QJsonObject{{"markcode", base64("2212345000000")}}
                                         << QStringList{"Невозможно изменить заказ", "Неверное количество"};
        QTest::newRow("marked position, product barcode")
            << QJsonObject{{"markcode", base64(kGtin)}} << QStringList{"Это не код маркировки. Отсканируйте DataMatrix с упаковки", ""};
        // Naming the position by id skips the barcode search but not the check for a repeated
        // code.
        QTest::newRow("marked position by id, code sold")
            << QJsonObject{{"id", 13}, {"qty", 1}, {"markcode", base64(kOtherCode)}}
            << QStringList{"Позиция с таким кодом маркировки уже есть", ""};
    }

    void addRefusals()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, answer);
        // A refused creation must not leave a partly filled row, so the total over all orders is
        // compared.
        const QString before = value(QStringLiteral("SELECT COUNT(*) FROM receipt_item")).toString();
        QCOMPARE(run(QStringLiteral("create_receipt_item"), args), answer);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item")).toString(), before);
        QCOMPARE(m_fx->journal(), QStringList());
    }

    void toggleTag()
    {
        addTags();
        const QJsonObject both{{"menu_tag_uuid", "tA"}, {"uuids_array", QJsonArray{u("i3"), u("i17")}}};
        QCOMPARE(run(QStringLiteral("toggle_receipt_item_tag"), both), kDone);
        QCOMPARE(liveTags("i3"), QStringList{"Острое"});
        QCOMPARE(liveTags("i17"), QStringList{"Острое"});
        // One journal entry per item, not one per command.
        QCOMPARE(m_fx->journal(), (QStringList{"receipt_item_tag", "receipt_item_tag"}));
        // Remembers the row's identity, to tell later whether switching the tag on again revives
        // it or creates another.
        const QString row = value(QStringLiteral("SELECT uuid || '/' || created_at FROM receipt_item_tag"
                                                 " WHERE receipt_item_uuid = '%1'").arg(u("i3"))).toString();

        // The first item carries the tag, so it goes off everywhere.
        QCOMPARE(run(QStringLiteral("toggle_receipt_item_tag"), both), kDone);
        QCOMPARE(liveTags("i3"), QStringList());
        QCOMPARE(liveTags("i17"), QStringList());

        // On again: the same row comes back under the tag's current name.
        QVERIFY(m_fx->db().exec(QStringLiteral("UPDATE menu_tag SET name = 'Очень острое' WHERE uuid = 'tA'")));
        QCOMPARE(run(QStringLiteral("toggle_receipt_item_tag"), {{"menu_tag_uuid", "tA"}, {"uuids_array", QJsonArray{u("i3")}}}),
                 kDone);
        QCOMPARE(liveTags("i3"), QStringList{"Очень острое"});
        // Same uuid and creation time as before, although the name has changed.
        QCOMPARE(value(QStringLiteral("SELECT uuid || '/' || created_at FROM receipt_item_tag WHERE receipt_item_uuid = '%1'")
                           .arg(u("i3"))).toString(),
                 row);
        // One row for each of the two items after three toggles: removal only marks a row, and its
        // return adds none.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item_tag")).toInt(), 2);
        // Two entries for switching on, two for switching off and one for the return of the tag on
        // i3. Renaming the tag directly in the database adds none.
        QCOMPARE(m_fx->journal().size(), 5);
    }

    void toggleTagModeFromFirstItem()
    {
        addTags();
        // Inserted without updated_at, so a NULL there afterwards proves that the row was not
        // written to.
        QVERIFY(m_fx->db().insert("receipt_item_tag", {{"uuid", "old"}, {"receipt_item_uuid", u("i17")}, {"menu_tag_uuid", "tA"},
                                                       {"name", "Острое"}, {"created_at", TestSupport::OrderFixture::at("10:20")}}));
        // The first item lacks the tag, so it is put on; the second's live row stays as it is.
        QCOMPARE(run(QStringLiteral("toggle_receipt_item_tag"),
                     {{"menu_tag_uuid", "tA"}, {"uuids_array", QJsonArray{u("i3"), u("i17"), u("i3")}}}),
                 kDone);
        QCOMPARE(liveTags("i3"), QStringList{"Острое"});
        // i3 appears twice in the request. Handled twice it would be switched on and off again or
        // get a second row; one live row shows that it counts once.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item_tag WHERE receipt_item_uuid = '%1'").arg(u("i3"))).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT updated_at IS NULL FROM receipt_item_tag WHERE uuid = 'old'")).toInt(), 1);
        // Only i3 changed, so i17 gets no entry even though it was in the request.
        QCOMPARE(m_fx->journal(), QStringList{"receipt_item_tag"});
    }

    void toggleTagInSingleChoiceGroup()
    {
        addTags();
        // Always acts on i3 alone, so each call adds to the state left by the previous ones and
        // their order matters.
        const auto toggle = [this](const char *tag) {
            return run(QStringLiteral("toggle_receipt_item_tag"), {{"menu_tag_uuid", tag}, {"uuids_array", QJsonArray{u("i3")}}});
        };
        QCOMPARE(toggle("sA"), kDone);
        QCOMPARE(toggle("tA"), kDone);
        // One size at a time; the many-choice tag stays.
        QCOMPARE(toggle("sB"), kDone);
        QCOMPARE(liveTags("i3"), (QStringList{"Большой", "Острое"}));
        // The group of tB allows several choices, so "Острое" stays beside it, unlike "Маленький",
        // which gave way to "Большой".
        QCOMPARE(toggle("tB"), kDone);
        QCOMPARE(liveTags("i3"), (QStringList{"Без соли", "Большой", "Острое"}));
    }

    void toggleTagRefusals_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("answer");
        QTest::newRow("paid order") << "o2" << "tA" << QStringList{"i5"} << QStringList{kCannot, "Заказ оплачен"};
        QTest::newRow("no items") << "o1" << "tA" << QStringList() << QStringList{"Не найдены позиции", ""};
        // i3 alone would be accepted. One foreign item refuses the whole request, and the
        // unchanged tag table shows that i3 was not tagged either.
        QTest::newRow("item of another order") << "o1" << "tA" << QStringList{"i3", "i7"}
                                               << QStringList{kCannot, "Позиция не найдена"};
        QTest::newRow("removed item") << "o1" << "tA" << QStringList{"i4"} << QStringList{kCannot, "Позиция не найдена"};
        QTest::newRow("removed tag") << "o1" << "tGone" << QStringList{"i3"}
                                     << QStringList{"Тег недоступен для этой позиции", ""};
        // Its group is not for all positions but bound to menu group mgx, so the tag exists and is
        // live yet does not apply to i3.
        QTest::newRow("tag of another menu") << "o1" << "tOther" << QStringList{"i3"}
                                             << QStringList{"Тег недоступен для этой позиции", ""};
        // Inserted into SQL text as it is, this id would close the quote and make the condition
        // true for any row. It has to be compared as a plain value, which matches no tag.
        QTest::newRow("unknown tag") << "o1" << "x' OR '1'='1" << QStringList{"i3"}
                                     << QStringList{"Тег недоступен для этой позиции", ""};
    }

    void toggleTagRefusals()
    {
        QFETCH(QString, order);
        QFETCH(QString, tag);
        QFETCH(QStringList, items);
        QFETCH(QStringList, answer);
        addTags();
        m_fx->useOrder(order.toLatin1().constData());
        QJsonArray uuids;
        for (const QString &item : items)
            uuids.append(u(item.toLatin1().constData()));
        // Taken after addTags(), which fills the tag and group tables but attaches nothing to
        // items.
        const QString before = tagRows();
        QCOMPARE(run(QStringLiteral("toggle_receipt_item_tag"), {{"menu_tag_uuid", tag}, {"uuids_array", uuids}}), answer);
        QCOMPARE(tagRows(), before);
        QCOMPARE(m_fx->journal(), QStringList());
    }

private:
    // A many-choice group for every position ("Острое", "Без соли"), a single-choice group of
    // sizes ("Маленький", "Большой"), a removed tag and a group of a menu group the items are not in.
    void addTags()
    {
        const TestSupport::OrderFixture &db = m_fx->db();
        QVERIFY(db.insert("menu_tag_group", {{"uuid", "gm"}, {"name", "Вкус"}, {"is_to_all", 1}, {"is_multiple", 1}}));
        QVERIFY(db.insert("menu_tag_group", {{"uuid", "gs"}, {"name", "Размер"}, {"is_to_all", 1}, {"is_multiple", 0}}));
        QVERIFY(db.insert("menu_tag_group", {{"uuid", "go"}, {"name", "Чужое"}, {"is_to_all", 0}, {"menu_group_uuid", "mgx"}}));
        // The default deletedAt is an invalid QVariant, which Qt SQL binds as NULL, so a tag is
        // live unless a time is passed.
        const auto tag = [&db](const char *uuid, const char *group, const char *name, const QVariant &deletedAt = {}) {
            return db.insert("menu_tag", {{"uuid", uuid}, {"menu_tag_group_uuid", group}, {"name", name}, {"deleted_at", deletedAt}});
        };
        // Evaluation stops at the first insert that fails, so the tags after it are not created.
        QVERIFY(tag("tA", "gm", "Острое") && tag("tB", "gm", "Без соли") && tag("sA", "gs", "Маленький")
                && tag("sB", "gs", "Большой") && tag("tGone", "gm", "Старое", TestSupport::OrderFixture::at("09:00"))
                && tag("tOther", "go", "Чужое"));
    }

    // Null outside the span from init() to cleanup(). The helpers dereference it without a check,
    // so they may be called only from within a test.
    std::unique_ptr<TestSupport::ItemFlowFixture> m_fx;
};

// Creates a QCoreApplication without a GUI, so no display is needed. The moc output is included
// below because a Q_OBJECT class defined in a .cpp file needs its meta-object code in the same
// translation unit.
QTEST_GUILESS_MAIN(TestMarkingFlows)
#include "tst_markingflows.moc"
