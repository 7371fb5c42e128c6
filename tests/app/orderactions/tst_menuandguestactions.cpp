/*
 * Runs the guest, scanned card, free price, favourite and stop-list actions by name against a
 * point database, with the real flows behind a core that records each call. init() builds a new
 * ActionBench with order o1 selected, and cleanup() destroys it. A test seeds rows by SQL, queues
 * dialog answers in a DialogView, and then lets run() drive the event loop until the action's
 * future ends. It then compares the status dialog, the database and the recorded flow calls. The
 * selected order is a copy held in the environment, so a test that alters the order by SQL selects
 * it again before running.
 */
#include "../actions/actionbench.h"
#include "actions/freepriceitemaction.h"
#include "actions/scanclientcardaction.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

using TestSupport::ActionBench;
using TestSupport::DialogView;

// Test data columns store their values by meta type, so the optional has to be declared before
// addColumn() and QFETCH use it. The macro belongs at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Rights are positions in the access string, which ActionBench::rights() makes 40 letters long, so
// an index has to stay below 40. rights({{9, 'd'}}) gives nine 'a', one 'd' and thirty 'a', and
// the tests expect that 'd' to refuse the action.
constexpr int kEditOrderRight = 9;
constexpr int kEditMenuRight = 18;

QString base64(const QByteArray &text)
{
    return QString::fromLatin1(text.toBase64());
}

// Every announced value of a page's pageEnabled, in order.
template<typename Page>
QStringList *traceEnabled(Page *page, QObject *owner)
{
    // On the heap because the slot goes on appending after this function returns. The caller may
    // read the list while the owner lives and must not delete it.
    auto *steps = new QStringList;
    // The page is the sender, so the connection ends with it and the captured pointer is not used
    // after the page is gone.
    QObject::connect(page, &Page::pageEnabledChanged, owner,
                     [steps, page]() { *steps << (page->isPageEnabled() ? QStringLiteral("on") : QStringLiteral("off")); });
    // The list goes with the owner, not with the page. When the test object is the owner, the list
    // outlives the bench and its pages.
    QObject::connect(owner, &QObject::destroyed, [steps]() { delete steps; });
    return steps;
}

} // namespace

// Qt Test calls init() and cleanup() around each data row as well as around each plain test, so
// the bench is rebuilt between the rows of one table. Dialog views and spies are locals of the
// test function and are gone before cleanup() destroys the pages they watch.
class TestMenuAndGuestActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<ActionBench> m_bench;

    // Short names such as "o1" stand for rows of the bench's own data and become real uuids here.
    // Works only between init() and cleanup(), while a bench exists.
    QString u(const char *base) const { return m_bench->u(base); }

    // Adds an active guest unless the values say otherwise. The uuid is stored as given, without
    // going through u(), so the tests can write 'c-old' straight into SQL. A failed insert marks
    // the test failed but returns only from this helper.
    void addClient(const QString &uuid, const QVariantMap &values)
    {
        QVariantMap row{{"uuid", uuid}, {"is_active", 1}, {"is_male", 1}};
        // insert() replaces a key already present, so the caller's value wins over the default:
        // {"is_active", 0} turns the 1 above into 0.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            row.insert(it.key(), it.value());
        QVERIFY(m_bench->flows.fixture().insert("client", row));
    }

private slots:
    void init()
    {
        m_bench = std::make_unique<ActionBench>();
        QVERIFY(m_bench->isValid());
        m_bench->selectOrder(u("o1"));
    }

    void cleanup() { m_bench.reset(); }

    // The new guest cannot be attached: the order keeps its previous guest and the receipt discount
    // that guest brought, as they were, and nothing of the change reaches the journal.
    void guestChangeRefusedAtTheAttachKeepsTheOldGuest()
    {
        QVERIFY(m_bench->flows.fixture().insert(
            "discount", {{"id", 77}, {"uuid", "d-own"}, {"type", "client_simple"}, {"name", "Свой"}, {"percent", 500}}));
        // The order, receipts and lines are brought by SQL to the state an attached guest with
        // this discount leaves: the order names c-old, the receipts carry 500 and each line a
        // discount of 100.
        addClient("c-old", {{"firstname", "Прежний"}, {"discount_id", 77}});
        addClient("c-new", {{"firstname", "Новый"}});
        const QString o1 = u("o1");
        QVERIFY(m_bench->exec(QStringLiteral("UPDATE `order` SET client_uuid = 'c-old' WHERE uuid = '%1'").arg(o1)));
        QVERIFY(m_bench->exec(QStringLiteral("UPDATE receipt SET discount_base_percent = 500 WHERE order_uuid = '%1'").arg(o1)));
        QVERIFY(m_bench->exec(QStringLiteral("UPDATE receipt_item SET discount_receipt = 100 WHERE receipt_uuid IN"
                                             " (SELECT uuid FROM receipt WHERE order_uuid = '%1')").arg(o1)));
        // The order's row with the new guest cannot be written, as on a full disk.
        for (const char *when : {"INSERT", "UPDATE"})
            QVERIFY(m_bench->exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON `order` WHEN NEW.client_uuid = 'c-new'"
                                                 " BEGIN SELECT RAISE(ABORT, 'attach refused'); END").arg(QLatin1String(when))));
        // Emptied after the seeding, so the count at the end covers just what the action itself
        // writes.
        QVERIFY(m_bench->exec(QStringLiteral("DELETE FROM sync")));
        // The order picked in init() was read before the updates above. Without a second read the
        // action would work from an order that does not name c-old.
        m_bench->selectOrder(o1);
        // The order's guest and discount, its receipts' discount and its lines' discount and totals;
        // quote() keeps an empty value from blanking the whole text.
        const QString state = QStringLiteral(
            "SELECT (SELECT quote(client_uuid) || '/' || quote(discount_id) || '/' || quote(discount_base_percent)"
            "        FROM `order` WHERE uuid = '%1')"
            " || ' ' || (SELECT GROUP_CONCAT(quote(discount_base_percent) || ':' || quote(discount_amount))"
            "            FROM (SELECT * FROM receipt WHERE order_uuid = '%1' ORDER BY uuid))"
            " || ' ' || (SELECT GROUP_CONCAT(quote(discount_receipt) || ':' || quote(total))"
            "            FROM (SELECT ri.* FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
            "                  WHERE r.order_uuid = '%1' ORDER BY ri.uuid))").arg(o1);
        const QString before = m_bench->value(state).toString();
        // Guards against an empty comparison: two blank states would be equal too. quote() puts
        // the uuid in apostrophes, and the receipt part reads percent, colon, amount, hence
        // "500:".
        QVERIFY2(before.contains(QStringLiteral("'c-old'")) && before.contains(QStringLiteral("500:")), qPrintable(before));

        QVERIFY(m_bench->run("change_client_action", {{"client_uuid", "c-new"}}));
        // A refused change is still a finished action: the failure goes to the status dialog,
        // whose third field is the kind of message, and not into the future.
        QCOMPARE(m_bench->outcome(), QStringLiteral("finished"));
        QCOMPARE(m_bench->shown().size(), 1);
        QCOMPARE(m_bench->shown().first().value(2), QStringLiteral("error"));
        QCOMPARE(m_bench->value(state).toString(), before);
        QCOMPARE(m_bench->value(QStringLiteral("SELECT COUNT(*) FROM sync")).toInt(), 0);
        // The order in memory has to keep the old guest as well. The database alone would not show
        // a guest swapped there before the write failed.
        QCOMPARE(m_bench->env()->order.get().client_uuid(), QStringLiteral("c-old"));
    }

    void cardCandidates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("candidates");
        // The list is compared in order, with the text as scanned first. For 13 digits the second
        // candidate drops the last one: 4600000000017 gives 460000000001.
        QTest::newRow("13 digits") << "4600000000017" << QStringList{"4600000000017", "460000000001"};
        // A leading 8 in an 11-digit number becomes +7, the form in which the phone of c-phone is
        // stored.
        QTest::newRow("11 digits from 8") << "89123456789" << QStringList{"89123456789", "+79123456789"};
        QTest::newRow("leading zeros") << "000123" << QStringList{"000123", "123"};
        // Eight digits lose both the leading zeros and the last digit: 00012345 gives 12345 and
        // then 1234. The six digits of the row above lose their zeros alone.
        QTest::newRow("8 digits with zeros")
            << "00012345" << QStringList{"00012345", "12345", "1234"};
        QTest::newRow("letters and signs") << "VIP-0042" << QStringList{"VIP-0042"};
        // Numbers of 21 digits do not fit a 64-bit integer. The text has to come back whole, with
        // no shortened or wrapped candidate beside it.
        QTest::newRow("beyond 64 bits") << "123456789012345678901" << QStringList{"123456789012345678901"};
    }

    void cardCandidates()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, candidates);
        QCOMPARE(ScanClientCardAction::cardNumberCandidates(text), candidates);
    }

    void scannedCardAttachesItsGuest_data()
    {
        // "attached" is the uuid the order must hold afterwards, blank when no guest may be
        // attached.
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("attached");
        QTest::addColumn<QList<QStringList>>("shown");
        const QString all = ActionBench::rights();

        // The stored card has 12 digits and the scan 13, so the match comes from the second
        // candidate, without the last digit.
        QTest::newRow("card without check digit")
            << base64("4600000000017") << "o1" << all << "c-card"
            << QList<QStringList>{{"Клиент Анна Орлова добавлен в заказ", "", "notice"}};
        // The spaces and line end around the number have to be trimmed before the 8 can become +7.
        // This guest has a blank first name, and the message must show the last name without an
        // extra space.
        QTest::newRow("phone from 8, with a line end")
            << base64(" 89123456789\r\n") << "o1" << all << "c-phone"
            << QList<QStringList>{{"Клиент Петров добавлен в заказ", "", "notice"}};
        // c-off does hold this card number but is inactive, so the search must pass over it.
        QTest::newRow("nobody") << base64("VIP-0042") << "o1" << all << ""
                                << QList<QStringList>{{"Гость с картой VIP-0042 не найден", "", "error"}};
        // Characters outside Base64 are skipped.
        QTest::newRow("bad Base64") << "NDYw*MDAw!MDAw$MDAxNw==" << "o1" << all << "c-card"
                                    << QList<QStringList>{{"Клиент Анна Орлова добавлен в заказ", "", "notice"}};
        // The guest stored with no card and no phone is not anyone's blank scan.
        QTest::newRow("blank scan") << base64("  \n") << "o1" << all << ""
                                    << QList<QStringList>{{"Гость с картой  не найден", "", "error"}};
        QTest::newRow("no barcode") << "" << "o1" << all << ""
                                    << QList<QStringList>{{"Гость с картой  не найден", "", "error"}};
        QTest::newRow("right refused") << base64("4600000000017") << "o1"
                                       << ActionBench::rights({{kEditOrderRight, 'd'}}) << ""
                                       << QList<QStringList>{{"Недостаточно прав", "", "error"}};
        QTest::newRow("paid order") << base64("4600000000017") << "o2" << all << ""
                                    << QList<QStringList>{{"Невозможно изменить заказ!", "Заказ оплачен", "error"}};
    }

    void scannedCardAttachesItsGuest()
    {
        QFETCH(QString, barcode);
        QFETCH(QString, order);
        QFETCH(QString, access);
        QFETCH(QString, attached);
        QFETCH(QList<QStringList>, shown);
        addClient("c-card", {{"firstname", "Анна"}, {"lastname", "Орлова"}, {"card_number", "460000000001"}});
        addClient("c-phone", {{"firstname", ""}, {"lastname", "Петров"}, {"phone_number", "+79123456789"}});
        addClient("c-blank", {{"firstname", "Без"}, {"lastname", "Карты"}, {"card_number", ""}, {"phone_number", ""}});
        addClient("c-off", {{"card_number", "VIP-0042"}, {"is_active", 0}});
        m_bench->selectOrder(u(qPrintable(order)));
        m_bench->setRights(access);
        // Tracing starts after the order and the rights are set, so the list holds just what the
        // run announces.
        QStringList *steps = traceEnabled(m_bench->clientPage.get(), this);
        QSignalSpy selected(m_bench->clientPage.get(), &ClientPage::clientSelected);

        QVERIFY(m_bench->run("scan_client_card_action", {{"barcode", barcode}}));
        QCOMPARE(m_bench->outcome(), QStringLiteral("finished"));
        QCOMPARE(m_bench->shown(), shown);
        // Holds for the refused and unmatched scans as well: whichever way the action ends, the
        // guest page must be usable again.
        QCOMPARE(*steps, (QStringList{"off", "on"}));
        QCOMPARE(selected.size(), attached.isEmpty() ? 0 : 1);
        const QString stored =
            m_bench->value(QStringLiteral("SELECT IFNULL(client_uuid, '') FROM `order` WHERE uuid = '%1'").arg(u(qPrintable(order))))
                .toString();
        QCOMPARE(stored, order == QLatin1String("o4") ? u("c1") : attached);
        // An unchanged order could also come from a flow that was called and failed. This makes
        // sure that such a scan ends before the flow is asked.
        if (attached.isEmpty())
            QVERIFY(!m_bench->core->names().contains("change_parameters_order_flow"));
    }

    void typedPrice_data()
    {
        QTest::addColumn<QString>("cash");
        QTest::addColumn<bool>("isPercent");
        // The expected amount in kopecks, or the bare number for a percent. An optional without a
        // value means the text is refused.
        QTest::addColumn<std::optional<int>>("kopecks");
        QTest::newRow("shown old value") << "15000" << false << std::optional<int>(1500000);
        QTest::newRow("comma") << "150,00" << false << std::optional<int>(15000);
        QTest::newRow("rounds to the kopeck") << "1,05" << false << std::optional<int>(105);
        // In binary floating point 0.29 * 100 comes out just under 29, so cutting the fraction
        // would give 28. The product has to be rounded.
        QTest::newRow("small") << "0,29" << false << std::optional<int>(29);
        QTest::newRow("zero with comma") << "0," << false << std::optional<int>(0);
        // Text that is no number reads as zero and is not refused here. A zero price is turned
        // down later, by the flow.
        QTest::newRow("not a number") << "abc" << false << std::optional<int>(0);
        // 2147483647 is the largest 32-bit int. One kopeck more, in the last amount row, has to be
        // refused.
        QTest::newRow("largest amount") << "21474836,47" << false << std::optional<int>(2147483647);
        // Eight whole digits: beyond the kopeck range, refused rather than wrapped.
        QTest::newRow("beyond the range") << "99999999" << false << std::optional<int>();
        QTest::newRow("just beyond") << "21474836,48" << false << std::optional<int>();
        // A percent is not multiplied by 100, and its fraction is cut, not rounded: 12,9 gives 12
        // and not 13.
        QTest::newRow("percent cut") << "12,9" << true << std::optional<int>(12);
    }

    void typedPrice()
    {
        QFETCH(QString, cash);
        QFETCH(bool, isPercent);
        QFETCH(std::optional<int>, kopecks);
        QCOMPARE(FreePriceItemAction::typedPrice(cash, isPercent), kopecks);
    }

    void freePrice_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<bool>("printed");
        // Answers in the order the dialogs ask for them: "decline" goes to the confirmation, the
        // others to the keypad.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("price");
        QTest::addColumn<QList<QStringList>>("shown");
        const QString all = ActionBench::rights();

        QTest::newRow("applied") << all << false << QStringList{"accept"} << "150,00" << 15000 << QList<QStringList>();
        QTest::newRow("cancelled") << all << false << QStringList{"reject"} << "150,00" << 0
                                   << QList<QStringList>();
        QTest::newRow("out of range") << all << false << QStringList{"accept"} << "99999999" << 0
                                      << QList<QStringList>{{"Невозможно применить цену", "Введите корректное значение", "error"}};
        // Zero is a valid typed amount, so it passes the action's own check and reaches the flow,
        // which refuses it. The row above fails earlier, in the action, under the same title but
        // with another description.
        QTest::newRow("zero refused by the flow") << all << false << QStringList{"accept"} << "0," << 0
                                                  << QList<QStringList>{{"Невозможно применить цену", "Свободная цена не может быть нулевой", "error"}};
        QTest::newRow("right refused") << ActionBench::rights({{kEditOrderRight, 'd'}}) << false << QStringList()
                                       << "" << 0 << QList<QStringList>{{"Недостаточно прав", "", "error"}};
        // An order with a printed pre-check asks for confirmation first. Declining ends the action
        // without a message, and the keypad does not open.
        QTest::newRow("pre-check confirmation declined") << all << true << QStringList{"decline"} << "" << 0
                                                         << QList<QStringList>();
    }

    void freePrice()
    {
        QFETCH(QString, access);
        QFETCH(bool, printed);
        QFETCH(QStringList, answers);
        QFETCH(QString, typed);
        QFETCH(int, price);
        QFETCH(QList<QStringList>, shown);
        QVERIFY(m_bench->exec("UPDATE menu SET is_free_price = 1 WHERE id = 14"));
        if (printed)
            QVERIFY(m_bench->exec(QStringLiteral("UPDATE `order` SET is_printed_predcheck = 1 WHERE uuid = '%1'").arg(u("o1"))));
        m_bench->selectOrder(u("o1"));
        m_bench->setRights(access);
        DiscountNumpadDialogBinding *keypad = m_bench->menuPage->discountNumpadDialogBinding();
        StatusDialogBinding *confirm = m_bench->menuPage->statusDialogBinding();
        DialogView keypadView(keypad);
        DialogView confirmView(confirm);
        // Queued before the run because run() blocks until the action ends. DialogView gives one
        // answer for each opening, and an opening with no answer left would hold run() until its
        // 20 seconds are over. The lambdas copy what they need, as they run after this loop.
        for (const QString &answer : answers) {
            if (answer == QLatin1String("decline"))
                confirmView.then([confirm]() { emit confirm->rejected(); });
            else
                keypadView.then([keypad, answer, typed]() {
                    if (answer == QLatin1String("reject")) {
                        emit keypad->rejected();
                        return;
                    }
                    // The text has to be in the binding before accepted() is emitted, since that
                    // signal is what the action takes as the answer.
                    keypad->setCash(typed);
                    emit keypad->accepted();
                });
        }

        QVERIFY(m_bench->run("free_price_item_clicked",
                             {{"uuids_array", QJsonArray{u("i17")}}, {"menu_price", 10000}, {"minimum_price", 500}}));
        QCOMPARE(m_bench->outcome(), QStringLiteral("finished"));
        QCOMPARE(m_bench->shown(), shown);
        QCOMPARE(m_bench->value(QStringLiteral("SELECT price FROM receipt_item WHERE uuid = '%1'").arg(u("i17"))).toInt(),
                 price);
        if (keypadView.opened) {
            QCOMPARE(keypad->type(), QStringLiteral("free_price"));
            QCOMPARE(keypad->title(), QStringLiteral("Свободная цена"));
            QCOMPARE(keypad->footerText(), QStringLiteral("Минимальная цена"));
            QCOMPARE(keypad->footerPrice(), 500);
            QCOMPARE(keypad->currentPrice(), 10000);
            QVERIFY(keypad->isOnlyPriceInput());
        }
        if (price == 15000) {
            QCOMPARE(m_bench->core->argsBesidesOrder("change_free_price_item"),
                     (QJsonObject{{"value", 15000}, {"uuids_array", QJsonArray{u("i17")}}}));
            // The action itself asks the keypad to close, once, after the flow has accepted the
            // price.
            QCOMPARE(keypadView.closed, 1);
        } else if (shown.value(0).value(1) != QStringLiteral("Свободная цена не может быть нулевой")) {
            QVERIFY(!m_bench->core->names().contains("change_free_price_item"));
        }
        QCOMPARE(keypadView.opened, access == ActionBench::rights() && !printed ? 1 : 0);
    }

    // Cancelled while the price is being written: the flow's late answer neither closes a keypad
    // again nor shows anything.
    void lateAnswerAfterCancelIsIgnored()
    {
        DiscountNumpadDialogBinding *keypad = m_bench->menuPage->discountNumpadDialogBinding();
        DialogView view(keypad);
        // Accepting starts the price flow, which the core holds open. The events processed in
        // between let the action handle the acceptance before the rejection ends it.
        view.then([keypad]() {
            keypad->setCash("150");
            emit keypad->accepted();
            QCoreApplication::processEvents();
            emit keypad->rejected();
        });
        m_bench->core->holdOpen("change_free_price_item");
        QVERIFY(m_bench->run("free_price_item_clicked", {{"uuids_array", QJsonArray{u("i17")}}, {"menu_price", 10000}}));
        QCOMPARE(m_bench->core->names(), QStringList{"change_free_price_item"});
        // The answer is a failure on purpose: had the action still been listening, its text would
        // appear in the status dialog. The bench still keeps the action, so the answer comes while
        // the object is alive.
        m_bench->core->release("change_free_price_item", {"Невозможно применить цену", "Неверная цена"});
        QCOMPARE(m_bench->shown(), QList<QStringList>());
        QCOMPARE(view.closed, 0);
    }

    void favourites_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("favourite");
        QTest::addColumn<QList<QStringList>>("shown");
        QTest::newRow("marked") << ActionBench::rights() << "" << 1 << QList<QStringList>();
        QTest::newRow("right refused") << ActionBench::rights({{kEditMenuRight, 'd'}}) << "" << 0
                                       << QList<QStringList>{{"Неизвестная ошибка", "", "error"}};
        // The core throws a std::runtime_error here, outside the application's own exceptions. The
        // user gets a general message, and the action still ends as finished.
        QTest::newRow("flow breaks") << ActionBench::rights() << "crash" << 0
                                     << QList<QStringList>{{"Не удалось выполнить действие", "", "error"}};
    }

    void favourites()
    {
        QFETCH(QString, access);
        QFETCH(QString, failure);
        QFETCH(int, favourite);
        QFETCH(QList<QStringList>, shown);
        m_bench->setRights(access);
        if (!failure.isEmpty())
            m_bench->core->crash("change_favorite_menu_flow");
        // Further keys reach the flow as sent.
        QVERIFY(m_bench->run("change_favorite_menu_action", {{"menu_id", 14}, {"from", "tile"}}));
        QCOMPARE(m_bench->outcome(), QStringLiteral("finished"));
        QCOMPARE(m_bench->shown(), shown);
        QCOMPARE(m_bench->value("SELECT IFNULL(is_favorite, 0) FROM menu WHERE id = 14").toInt(), favourite);
        // Applies to the crashing row too, because CrashingCore records the call before it returns
        // the failed future. With the right refused, the core must not be called at all.
        if (access == ActionBench::rights())
            QCOMPARE(m_bench->core->args("change_favorite_menu_flow"), (QJsonObject{{"menu_id", 14}, {"from", "tile"}}));
        else
            QVERIFY(m_bench->core->names().isEmpty());
    }

    void stopList_data()
    {
        QTest::addColumn<bool>("isStopped");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("stopped");
        // The text left in the dialog binding after the run. The menu page keeps that binding
        // between actions, so a leftover comment would be there at the next opening.
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QList<QStringList>>("shown");
        QTest::newRow("stopped with a comment") << false << "Кончилось" << "" << 1 << "" << QList<QStringList>();
        QTest::newRow("stopped without a comment") << false << "" << "" << 1 << "" << QList<QStringList>();
        QTest::newRow("comment cancelled") << false << "cancel" << "" << 0 << "" << QList<QStringList>();
        // Closed beside the dialog or by Escape: the dialog answers with the text as it was typed.
        QTest::newRow("comment dismissed, the comment is emptied") << false << "dismiss" << "" << 0 << ""
                                                                   << QList<QStringList>();
        // Taking a position off the list asks for no comment. The queued "-" is never given, and
        // the flow must receive a blank comment instead.
        QTest::newRow("taken off without a dialog") << true << "-" << "" << 0 << "" << QList<QStringList>();
        QTest::newRow("flow refuses, the comment stays")
            << false << "Кончилось" << "refuse" << 0 << "Кончилось"
            << QList<QStringList>{{"Не удалось изменить меню", "Позиция не найдена", "error"}};
    }

    void stopList()
    {
        QFETCH(bool, isStopped);
        QFETCH(QString, answer);
        QFETCH(QString, failure);
        QFETCH(int, stopped);
        QFETCH(QString, textAfter);
        QFETCH(QList<QStringList>, shown);
        if (isStopped)
            QVERIFY(m_bench->exec("UPDATE menu SET is_stopped = 1, stopped_comment = 'Нет' WHERE id = 14"));
        if (!failure.isEmpty())
            m_bench->core->answer("change_stop_list_menu_flow", {"Не удалось изменить меню", "Позиция не найдена"});
        TextAreaDialogBinding *comment = m_bench->menuPage->textAreaDialogBinding();
        DialogView view(comment);
        view.then([comment, answer]() {
            if (answer == QLatin1String("cancel") || answer == QLatin1String("dismiss")) {
                // Both answers reject the dialog and differ in the text left behind: "cancel" has
                // emptied it, while "dismiss" leaves the typed comment for the action to clear.
                comment->setText(answer == QLatin1String("cancel") ? QString() : QStringLiteral("Кончилось"));
                emit comment->rejected();
                return;
            }
            comment->setText(answer);
            emit comment->accepted();
        });

        QVERIFY(m_bench->run("change_stop_list_action", {{"menu_ids", QJsonArray{14}}, {"is_stopped", isStopped}}));
        QCOMPARE(m_bench->outcome(), QStringLiteral("finished"));
        QCOMPARE(view.opened, isStopped ? 0 : 1);
        QCOMPARE(m_bench->shown(), shown);
        QCOMPARE(m_bench->value("SELECT IFNULL(is_stopped, 0) FROM menu WHERE id = 14").toInt(), stopped);
        QCOMPARE(comment->text(), textAfter);
        if (answer == QLatin1String("cancel") || answer == QLatin1String("dismiss"))
            QVERIFY(m_bench->core->names().isEmpty());
        else
            QCOMPARE(m_bench->core->args("change_stop_list_menu_flow"),
                     (QJsonObject{{"menu_ids", QJsonArray{14}}, {"comment", isStopped ? QString() : answer}}));
        if (stopped)
            QCOMPARE(m_bench->value("SELECT stopped_comment FROM menu WHERE id = 14").toString(), answer);
    }

    // One "Сохранить" is taken by the action that opened the comment dialog alone, not by another
    // one alive at the same time for a stopped position.
    void commentDialogAnswersOnlyItsAction()
    {
        TextAreaDialogBinding *comment = m_bench->menuPage->textAreaDialogBinding();
        // Held open so that the first action is still alive when the second one's dialog is
        // answered.
        m_bench->core->holdOpen("change_stop_list_menu_flow");
        // Made through the factory because the bench keeps a single action, and start() would
        // replace it. Its position is already stopped, so it goes to the flow without opening the
        // dialog.
        std::unique_ptr<IAction> other(ActionFactory::create("change_stop_list_action",
                                                             {{"menu_ids", QJsonArray{13}}, {"is_stopped", true}},
                                                             m_bench->core.get(), m_bench->env(), m_bench->pages,
                                                             m_bench->services, &m_bench->root));
        const QFuture<void> otherDone = other->run(); // waits for its flow
        DialogView view(comment);
        view.then([comment]() {
            comment->setText("Кончилось");
            emit comment->accepted();
        });
        // Without "is_stopped" the position counts as not stopped, so this action opens the
        // comment dialog.
        m_bench->start("change_stop_list_action", {{"menu_ids", QJsonArray{14}}});
        QTRY_COMPARE(m_bench->core->names().size(), 2);
        // Call 0 belongs to the stopped position, so call 1 has to be this action's, with its own
        // menu id and the typed comment.
        QCOMPARE(m_bench->core->calls().at(1).second,
                 (QJsonObject{{"menu_ids", QJsonArray{14}}, {"comment", "Кончилось"}}));
        m_bench->core->release("change_stop_list_menu_flow");
        QVERIFY(m_bench->waitForEnd());
        // waitForEnd() follows the bench's own action alone, so the other future is awaited
        // separately.
        QTRY_VERIFY(otherDone.isFinished());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMenuAndGuestActions)
#include "tst_menuandguestactions.moc"
