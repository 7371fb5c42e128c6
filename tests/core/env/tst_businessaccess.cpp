#include "pointdbfixture.h"

#include "flows/discount/discountschedule.h"
#include "models/entity/client.h"
#include "services/devices/codecheckservice.h"
#include "services/env/appenv.h"
#include "services/useraccess/businessaccessservice.h"
#include "services/useraccess/emailaddress.h"

#include <QJSEngine>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <QtTest>

namespace {

void exec(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database());
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + QStringLiteral(" in ") + sql));
}

Shift generalShift(const QString& uuid, bool open, const QDateTime& createdAt = QDateTime::currentDateTimeUtc())
{
    Shift shift;
    shift.setUuid(uuid);
    shift.setType(QStringLiteral("general"));
    shift.setCreatedAt(createdAt);
    if (!open)
        shift.setClosedAt(createdAt.addSecs(60));
    return shift;
}

const QString kOpenedAt = QStringLiteral("2024-03-01T08:00:00.000Z");

} // namespace

class TestBusinessAccess : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_db = std::make_unique<TestSupport::PointDbFixture>();
        QVERIFY(m_db->isValid());
        m_env = std::make_unique<AppEnv>();
        m_codeCheck = std::make_unique<CodeCheckService>(m_env.get());
        m_rules = std::make_unique<BusinessAccessService>(m_env.get(), nullptr, m_codeCheck.get());
    }
    void cleanup()
    {
        QThreadPool::globalInstance()->waitForDone();
        m_rules.reset();
        m_codeCheck.reset();
        m_env.reset();
        m_db.reset();
    }

    void shiftRules_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("shift"); // none, open, closed
        QTest::addColumn<bool>("master");
        QTest::addColumn<QString>("message");

        QTest::newRow("open: allowed") << 0 << "none" << true << "";
        QTest::newRow("open: not master") << 0 << "none" << false << "Открывать смену можно только на главном терминале";
        QTest::newRow("open: already open") << 0 << "open" << true << "Общая смена уже открыта";
        QTest::newRow("close: not master") << 1 << "open" << false << "Закрывать смену можно только на главном терминале";
        QTest::newRow("close: not open") << 1 << "closed" << true << "Общая смена уже закрыта";
        QTest::newRow("close: allowed") << 1 << "open" << true << "";
        QTest::newRow("personal open: no general") << 3 << "none" << true << "Общая смена еще не открыта";
        QTest::newRow("personal open: allowed") << 3 << "open" << true << "";
        QTest::newRow("personal close: none open") << 4 << "open" << true << "Личная смена еще не открыта";
        QTest::newRow("create order: closed shift") << 9 << "closed" << true << "Смена закрыта";
        QTest::newRow("create order: no shift") << 9 << "none" << true << "Общая смена еще не открыта";
        QTest::newRow("create order: allowed") << 9 << "open" << true << "";
        QTest::newRow("general open: no") << 17 << "closed" << true << "Общая смена еще не открыта";
        QTest::newRow("general open: yes") << 17 << "open" << true << "";
        QTest::newRow("unknown code") << 19 << "open" << true << "Неизвестное действие";
        QTest::newRow("negative code") << -1 << "open" << true << "Неизвестное действие";
    }
    void shiftRules()
    {
        QFETCH(int, rule);
        QFETCH(QString, shift);
        QFETCH(bool, master);
        QFETCH(QString, message);
        if (shift != QLatin1String("none"))
            m_env->generalShift.set(generalShift(QStringLiteral("g1"), shift == QLatin1String("open")));
        TermianlConfig terminal;
        terminal.is_master = master;
        m_env->terminalConfig.set(terminal);

        const BusinessRuleResult result = m_rules->check(rule);
        QCOMPARE(result.message, message);
        QCOMPARE(result.allowed, message.isEmpty());
    }

    void openShiftClockTest_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("clockMovedMs");
        QTest::addColumn<QString>("message");
        const QString wrong = QStringLiteral(
            "Неправильно установлено время на устройстве: расхождение с сервером %1 мин. Исправьте время и повторите");
        QTest::newRow("300 s passes") << qint64(300) << qint64(0) << "";
        QTest::newRow("-300 s passes") << qint64(-300) << qint64(0) << "";
        QTest::newRow("301 s") << qint64(301) << qint64(0) << wrong.arg(5);
        QTest::newRow("-3600 s") << qint64(-3600) << qint64(0) << wrong.arg(60);
        QTest::newRow("clock moved since") << qint64(3600) << qint64(120000) << "";
    }
    void openShiftClockTest()
    {
        QFETCH(qint64, offset);
        QFETCH(qint64, clockMovedMs);
        QFETCH(QString, message);
        ServerClock clock;
        clock.offset = offset;
        clock.measuredAt = QDateTime::currentMSecsSinceEpoch() - clockMovedMs;
        clock.timer.start();
        m_env->serverClock.set(clock);
        QCOMPARE(m_rules->check(0).message, message);
    }

    void closeShiftListsOpenOrders()
    {
        m_env->generalShift.set(generalShift(QStringLiteral("g1"), true));
        for (const char* number : {"12", "15", "20"})
            exec(QStringLiteral("INSERT INTO `order` (uuid, number, shift_uuid) VALUES ('o%1', '%1', 'g1')").arg(number));
        exec(QStringLiteral("INSERT INTO receipt (uuid, order_uuid, shift_uuid, type) VALUES "
                            "('r15', 'o15', 'g1', 'full'), ('r12', 'o12', 'g1', 'full')"));
        const BusinessRuleResult result = m_rules->check(1);
        QVERIFY(!result.allowed);
        QCOMPARE(result.message, QStringLiteral("Не оплачены чеки в заказах: 12, 15\nНе закрыты заказы: 20"));
    }

    void createTransaction_data()
    {
        QTest::addColumn<qint64>("processedAfterOpening");
        QTest::addColumn<bool>("fiscal");
        QTest::addColumn<QString>("message");
        QTest::newRow("at the opening") << qint64(0) << false << "";
        QTest::newRow("24 hours after") << qint64(86400) << false << "";
        QTest::newRow("one second later") << qint64(86401) << false << "Смена превысила 24 часа. Транзакция невозможна.";
        QTest::newRow("before the opening") << qint64(-1) << false << "Нельзя провести транзакцию раньше открытия смены";
        QTest::newRow("fiscal off the master") << qint64(0) << true
                                               << "Проводить фискальные транзакции можно только на главном терминале";
    }
    void createTransaction()
    {
        QFETCH(qint64, processedAfterOpening);
        QFETCH(bool, fiscal);
        const QDateTime opened = QDateTime::fromString(kOpenedAt, Qt::ISODateWithMs);
        m_env->generalShift.set(generalShift(QStringLiteral("g1"), true, opened));
        TermianlConfig terminal;
        terminal.is_master = false;
        m_env->terminalConfig.set(terminal);
        const QJsonObject transaction{{"is_fiscal", fiscal},
                                      {"processed_at", double(opened.toSecsSinceEpoch() + processedAfterOpening)}};
        QTEST(m_rules->check(2, QVariant(transaction)).message, "message");
    }

    void personalShiftFromTheDatabase()
    {
        m_env->generalShift.set(generalShift(QStringLiteral("g1"), true));
        User user;
        user.id = 4;
        m_env->user.set(user);
        exec(QStringLiteral("INSERT INTO shift (uuid, parent_uuid, type, number, user_id, created_at) VALUES "
                            "('p1', 'g1', 'personal', 1, 4, '%1')").arg(kOpenedAt));
        QCOMPARE(m_rules->check(3).message, QStringLiteral("Личная смена уже открыта"));
    }

    void orderRules_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("orderSql");   // columns of order 'o1' after uuid
        QTest::addColumn<QString>("receiptSql"); // receipts of 'o1': values after uuid, order_uuid
        QTest::addColumn<bool>("withItem");
        QTest::addColumn<QString>("message");

        QTest::newRow("remove: unknown order") << 5 << "" << "" << false << "Невалидный заказ";
        QTest::newRow("remove: allowed") << 5 << "shift_uuid='g1'" << "" << false << "";
        QTest::newRow("remove: paid") << 5 << "is_paid=1" << "" << false << "Заказ оплачен";
        QTest::newRow("remove: items left") << 5 << "shift_uuid='g1'" << "'full',0,0,0" << true
                                            << "Сначала удалите позиции из заказа";
        QTest::newRow("remove: partly paid") << 5 << "shift_uuid='g1'" << "'full',1,0,0" << false
                                             << "Заказ частично оплачен";
        QTest::newRow("edit: receipt awaiting") << 6 << "shift_uuid='g1'" << "'advance',0,1,0" << false
                                                << "В заказе чек ожидает подтверждения";
        QTest::newRow("edit: allowed") << 6 << "shift_uuid='g1'" << "'full',0,0,0" << true << "";
        QTest::newRow("pre-check printed") << 7 << "is_printed_predcheck=1" << "" << false << "Предчек распечатан";
        QTest::newRow("pre-check not printed") << 7 << "shift_uuid='g1'" << "" << false << "";
        QTest::newRow("awaiting correction") << 8 << "shift_uuid='g1'" << "'full',0,0,1" << false
                                             << "В заказе чек ожидает коррекции";
        QTest::newRow("receipt not found") << 16 << "shift_uuid='g1'" << "" << false << "Чек не найден";
        QTest::newRow("printed receipt") << 16 << "shift_uuid='g1'" << "'full',0,1,0" << false
                                         << "Присутствует распечатанный чек";
        QTest::newRow("paid receipt") << 16 << "shift_uuid='g1'" << "'full',1,0,0" << false << "Присутствует оплаченный чек";
        QTest::newRow("divide: advance") << 18 << "shift_uuid='g1'" << "'advance',0,0,0" << true
                                         << "В заказе есть аванс или предоплата";
        QTest::newRow("divide: paid first") << 18 << "is_paid=1, shift_uuid='g2'" << "" << false << "Заказ оплачен";
        QTest::newRow("divide: booking") << 18 << "number='1'" << "" << false << "Заказ без смены (бронь)";
        QTest::newRow("divide: other shift") << 18 << "shift_uuid='g2'" << "" << false << "Заказ относится к другой смене";
        QTest::newRow("divide: delivery") << 18 << "is_delivery=1, shift_uuid='g1'" << "" << false
                                          << "Заказ доставки нельзя разделить";
        QTest::newRow("divide: one item") << 18 << "shift_uuid='g1'" << "'full',0,0,0" << true
                                          << "В заказе меньше двух позиций";
    }
    void orderRules()
    {
        QFETCH(int, rule);
        QFETCH(QString, orderSql);
        QFETCH(QString, receiptSql);
        QFETCH(bool, withItem);
        m_env->generalShift.set(generalShift(QStringLiteral("g1"), true));
        if (!orderSql.isEmpty()) {
            exec(QStringLiteral("INSERT INTO `order` (uuid) VALUES ('o1')"));
            exec(QStringLiteral("UPDATE `order` SET %1 WHERE uuid = 'o1'").arg(orderSql));
        }
        if (!receiptSql.isEmpty())
            exec(QStringLiteral("INSERT INTO receipt (uuid, order_uuid, shift_uuid, type, is_paid, is_printed, "
                                "waiting_correction) VALUES ('r1', 'o1', 'g1', %1)")
                     .arg(receiptSql));
        if (withItem)
            exec(QStringLiteral("INSERT INTO receipt_item (uuid, receipt_uuid, menu_id, quantity) VALUES ('i1', 'r1', 1, 1)"));

        const QString argument = rule == 16 ? QStringLiteral("r1") : QStringLiteral("o1");
        const BusinessRuleResult result = m_rules->check(rule, argument);
        QTEST(result.message, "message");
        QCOMPARE(result.allowed, result.message.isEmpty());
    }

    void discountRules()
    {
        Order selected;
        selected.setUuid(QStringLiteral("o1"));
        m_env->order.set(selected);
        exec(QStringLiteral("INSERT INTO receipt (uuid, order_uuid, type, discount_base_percent, discount_base_sum) VALUES "
                            "('r1', 'o1', 'full', 0, 0)"));
        exec(QStringLiteral("INSERT INTO receipt_item (uuid, receipt_uuid, discount_amount) VALUES ('i1', 'r1', 0), "
                            "('i2', 'r1', 500)"));
        QCOMPARE(m_rules->check(12).message, QStringLiteral("Скидка отсутствует"));
        QCOMPARE(m_rules->check(13, QStringLiteral("i1")).message, QStringLiteral("Скидка отсутствует"));
        QCOMPARE(m_rules->check(13, QStringLiteral("nope")).message, QStringLiteral("Невалидная позиция"));
        QVERIFY(m_rules->check(13, QStringLiteral("i2")).allowed);
        exec(QStringLiteral("UPDATE receipt SET discount_base_percent = 1000"));
        QVERIFY(m_rules->check(12).allowed);
    }

    void removalReason_data()
    {
        QTest::addColumn<QVariantList>("uuids");
        QTest::addColumn<double>("count");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("no items, nothing to remove") << QVariantList{} << 0.0 << false;
        QTest::newRow("free item, nothing to remove") << QVariantList{"free"} << 0.0 << true;
        QTest::newRow("taken from free items") << QVariantList{"free", "work"} << 2.0 << true;
        QTest::newRow("needs items in work") << QVariantList{"free", "work"} << 3.0 << false;
        QTest::newRow("non-text uuid") << QVariantList{7} << 1.0 << false;
    }
    void removalReason()
    {
        QFETCH(QVariantList, uuids);
        QFETCH(double, count);
        exec(QStringLiteral("INSERT INTO receipt_item (uuid, receipt_uuid, quantity, in_work, created_at) VALUES "
                            "('free', 'r1', 2, 0, '2024-01-01T10:00:00.000Z'), ('work', 'r1', 5, 1, "
                            "'2024-01-01T09:00:00.000Z')"));
        const BusinessRuleResult result =
            m_rules->check(14, QVariantMap{{"item_uuids", uuids}, {"count", count}});
        QTEST(result.allowed, "allowed");
        if (!result.allowed)
            QCOMPARE(result.message, QStringLiteral("Позиция в работе, нужно указать причину"));
    }

    void discountSchedule_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("active");
        QTest::newRow("past midnight") << "01:30" << true;
        QTest::newRow("before midnight") << "23:00" << true;
        QTest::newRow("midday") << "12:00" << false;
        QTest::newRow("end is inclusive") << "02:00" << true;
    }
    void discountSchedule()
    {
        QFETCH(QString, time);
        const QDate monday(2024, 3, 4);
        const QJsonObject schedule{{"monday", QJsonArray{QJsonArray{"22:00", "02:00"}, QJsonArray{"10:00"}}}};
        const QDateTime now(monday, QTime::fromString(time, QStringLiteral("hh:mm")));
        QTEST(DiscountSchedule([now] { return now; }).isAvailableNow(schedule), "active");
        const QDateTime tuesday = now.addDays(1);
        QVERIFY(!DiscountSchedule([tuesday] { return tuesday; }).isAvailableNow(schedule)); // tuesday has no windows
        QVERIFY(DiscountSchedule([now] { return now; }).isAvailableNow(QJsonObject()));
        QVERIFY(m_rules->check(15, QVariant(QJsonObject())).allowed);
    }

    void namedRulesForQml()
    {
        m_env->generalShift.set(generalShift(QStringLiteral("g1"), true));
        QVERIFY(!m_rules->accessTo(QStringLiteral("open_shift")));
        QVERIFY(!m_rules->accessTo(QStringLiteral("no_such_rule")));
        QVERIFY(m_rules->accessTo(QStringLiteral("create_order")));

        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("calls"), engine.newArray());
        const QJSValue cb = engine.evaluate(QStringLiteral("(function(answer) { calls.push(String(answer)); })"));
        m_rules->can(QStringLiteral("create_order"), cb);
        m_rules->can(QStringLiteral("no_such_rule"), cb);
        m_rules->can(QStringLiteral("open_shift"), cb);
        QCOMPARE(engine.evaluate(QStringLiteral("calls.join('|')")).toString(),
                 QStringLiteral("false|Неизвестное действие|Общая смена уже открыта"));
    }

    void markingStatuses_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("statuses"); // rr, lmchz, oism, tspiot
        QTest::addColumn<QString>("failure");

        QTest::newRow("no checks made") << "strict" << QStringList{"", "", "", ""} << "";
        QTest::newRow("mode none") << "none" << QStringList{"blocked", "", "", ""} << "";
        QTest::newRow("blocked") << "basic" << QStringList{"blocked", "", "", ""} << "есть заблокированные товары";
        QTest::newRow("tspiot blocked") << "basic" << QStringList{"", "", "", "blocked"} << "есть заблокированные товары";
        QTest::newRow("pending") << "basic" << QStringList{"success", "pending", "", ""} << "есть товары ожидающие проверку";
        QTest::newRow("strict all success") << "strict" << QStringList{"success", "success", "success", ""} << "неизвестный статус";
        QTest::newRow("basic all success") << "basic" << QStringList{"success", "success", "success", ""} << "";
        QTest::newRow("strict cancel error") << "strict" << QStringList{"cancel", "error", "", ""} << "есть товары не прошедшие проверку";
        QTest::newRow("strict passes") << "strict" << QStringList{"error", "success", "success", ""} << "";
        QTest::newRow("strict decision") << "strict" << QStringList{"cancel", "success", "decision", ""} << "есть заблокированные товары";
        QTest::newRow("basic lmchz error") << "basic" << QStringList{"success", "error", "", ""} << "есть товары не прошедшие проверку";
        QTest::newRow("other mode") << "loose" << QStringList{"success", "", "", ""} << "неизвестный статус";
    }
    void markingStatuses()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, statuses);
        QFETCH(QString, failure);
        PointConfig point{QJsonObject()};
        point.check_markcode_mode = mode;
        point.is_skip_markcode = true;
        m_env->pointConfig.set(point);
        selectOrderWithReceipt();
        exec(QStringLiteral("INSERT INTO receipt_item (uuid, receipt_uuid, menu_id, markcode, rr_status, lmchz_status, "
                            "oism_status, tspiot_status) VALUES ('i1', 'r1', 1, 'CODE', '%1', '%2', '%3', '%4'), "
                            "('i2', 'r1', 1, 'CODE2', '%1', '%2', '%3', '%4')")
                 .arg(statuses.at(0), statuses.at(1), statuses.at(2), statuses.at(3)));
        const BusinessRuleResult result = m_rules->check(10);
        // Two items with the same verdict name it once.
        QCOMPARE(result.message, failure.isEmpty() ? QString() : QStringLiteral("Маркировка не прошла проверку: ") + failure);
    }

    void payOrderNeedsCodes()
    {
        m_env->pointConfig.set(PointConfig(QJsonObject()));
        exec(QStringLiteral("INSERT INTO kkt_payment_object (id, system_code, system_name) VALUES (5, '33', 'marked')"));
        exec(QStringLiteral("INSERT INTO nomenclature (id, uuid, created_at, updated_at, sale_specification) VALUES "
                            "(8, 'n8', 1, 1, 'goods'), (9, 'n9', 1, 1, 'keg_alcohol')"));
        exec(QStringLiteral("INSERT INTO menu (id, uuid, name, price, is_bulk, is_active, is_free_price, sort_position, "
                            "created_at, updated_at, kkt_payment_object_id, nomenclature_id) VALUES "
                            "(1, 'm1', 'Сигареты', 1, 0, 1, 0, 1, 1, 1, 5, 8), (2, 'm2', 'Пиво', 1, 0, 1, 0, 1, 1, 1, 5, 9)"));
        m_env->kktPaymentObjectModel.update(QString());
        QTRY_COMPARE(m_env->kktPaymentObjectModel.rowCount(), 1);

        QCOMPARE(m_rules->check(10).message, QStringLiteral("Заказ уже оплачен!"));
        selectOrderWithReceipt();
        exec(QStringLiteral("INSERT INTO receipt_item (uuid, receipt_uuid, menu_id) VALUES ('i1', 'r1', 1), "
                            "('i2', 'r1', 1), ('i3', 'r1', 2)"));
        QCOMPARE(m_rules->check(10).message, QStringLiteral("Отсканируйте коды маркировки: Сигареты"));

        PointConfig skipping{QJsonObject()};
        skipping.is_skip_markcode = true;
        m_env->pointConfig.set(skipping);
        QVERIFY(m_rules->check(10).allowed);
    }

    void guestForm_data()
    {
        QTest::addColumn<QString>("fields");     // visible fields, "!" marks a required one
        QTest::addColumn<QStringList>("client"); // lastname, firstname, phone, email, card, comment, date_birth
        QTest::addColumn<QString>("message");

        const QString all = QStringLiteral("lastname,firstname,patronymic,phone_number,email,card_number,comment");
        QTest::newRow("no search field visible") << "comment" << QStringList{"Иванов", "", "", "", "", "", ""}
                                                 << "В настройках точки скрыты все поля гостя, по которым его можно найти. "
                                                    "Включите в админке хотя бы одно из полей: фамилия, имя, отчество, "
                                                    "телефон, e-mail или номер карты";
        QTest::newRow("required missing") << "lastname,!phone_number,!comment" << QStringList{"Иванов", "", "", "", "", "", ""}
                                          << "Заполните обязательные поля: Телефон, Комментарий";
        QTest::newRow("only comment filled") << "lastname,phone_number,comment" << QStringList{"", "", "", "", "", "Гость", ""}
                                             << "Заполните хотя бы одно поле: Фамилия, Телефон";
        QTest::newRow("hidden e-mail counts as filled") << "lastname" << QStringList{"", "", "", "a@b.ru", "", "", ""} << "";
        QTest::newRow("bad e-mail") << all << QStringList{"", "", "", "a@b", "", "", ""} << "Некорректный e-mail";
        QTest::newRow("phone and e-mail taken") << all << QStringList{"", "", "+79990000000", "TAKEN@mail.ru", "", "", ""}
                                                << "Данный номер телефона занят.\nДанный email занят.\n";
        QTest::newRow("same person") << all << QStringList{"Петров", "Пётр", "", "", "", "", "1990-01-01"}
                                     << "Данный клиент зарегистрирован.\n";
        QTest::newRow("card taken") << all << QStringList{"", "", "", "", "C-1", "", ""} << "Данный номер карты занят.\n";
        QTest::newRow("new guest") << all << QStringList{"Новиков", "", "+79990000001", "", "", "", ""} << "";
    }
    void guestForm()
    {
        QFETCH(QString, fields);
        QFETCH(QStringList, client);
        QFETCH(QString, message);
        exec(QStringLiteral("INSERT INTO client (uuid, is_active, is_male, firstname, lastname, phone_number, email, "
                            "card_number, date_birth) VALUES ('c1', 1, 1, 'Пётр', 'Петров', '+79990000000', "
                            "'taken@mail.ru', 'C-1', '1990-01-01')"));
        QJsonArray screenFields;
        for (QString field : fields.split(QLatin1Char(','))) {
            const bool required = field.startsWith(QLatin1Char('!'));
            screenFields.append(QJsonObject{{"name", field.remove(QLatin1Char('!'))}, {"is_required", required}});
        }
        m_env->guestScreenConfig.set(GuestScreenConfig(QJsonObject{{"fields", screenFields}}));

        Client guest;
        guest.setUuid(QStringLiteral("new"));
        guest.setLastname(client.at(0));
        guest.setFirstname(client.at(1));
        guest.setPhoneNumber(client.at(2));
        guest.setEmail(client.at(3));
        guest.setCardNumber(client.at(4));
        guest.setComment(client.at(5));
        guest.setDateBirth(client.at(6));
        const BusinessRuleResult result = m_rules->check(11, QVariant::fromValue(guest));
        QCOMPARE(result.message, message);
        QCOMPARE(result.allowed, message.isEmpty());
    }

    void storedGuestIsNoDuplicateOfItself()
    {
        exec(QStringLiteral("INSERT INTO client (uuid, is_active, is_male, phone_number) VALUES ('c1', 1, 1, '+79990000000')"));
        Client same;
        same.setUuid(QStringLiteral("c1"));
        same.setPhoneNumber(QStringLiteral("+79990000000"));
        QVERIFY(m_rules->check(11, QVariant::fromValue(same)).allowed);
    }

    void emailAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "waiter@cafe.ru" << true;
        QTest::newRow("special characters") << "a.b+c!#$%&'*/=?^_`{|}~-@x-y.example.org" << true;
        QTest::newRow("no at") << "waiter.cafe.ru" << false;
        QTest::newRow("no dot in domain") << "a@b" << false;
        QTest::newRow("label ends with hyphen") << "a@b-.ru" << false;
        QTest::newRow("double dot") << "a..b@c.ru" << false;
        QTest::newRow("local part 64") << QString(64, QLatin1Char('a')) + "@c.ru" << true;
        QTest::newRow("local part 65") << QString(65, QLatin1Char('a')) + "@c.ru" << false;
        QTest::newRow("too long") << "a@" + QString(250, QLatin1Char('b')) + ".ru" << false;
        QTest::newRow("cyrillic") << "официант@кафе.рф" << false;
    }
    void emailAddresses()
    {
        QFETCH(QString, text);
        QTEST(isValidEmailAddress(text), "valid");
    }

    void phoneNumbers_data()
    {
        QTest::addColumn<QString>("countries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("prefixOnly");
        const QString ruBy = QStringLiteral("[{\"code\":\"+7\"},{\"code\":\"+375\"}]");
        QTest::newRow("ten digits after +7") << ruBy << "+7 (999) 123-45-67" << true << false;
        QTest::newRow("nine digits after +7") << ruBy << "+7 999 123 45 6" << false << false;
        QTest::newRow("other country, seven digits") << ruBy << "+375 1234567" << true << false;
        QTest::newRow("other country, six digits") << ruBy << "+375 123456" << false << false;
        QTest::newRow("sixteen digits") << ruBy << "+7999123456789012" << false << false;
        QTest::newRow("country not listed") << ruBy << "+49 1234567890" << false << false;
        QTest::newRow("no plus") << ruBy << "89991234567" << false << false;
        QTest::newRow("prefix only") << ruBy << "+375" << false << true;
        QTest::newRow("empty") << ruBy << "" << false << true;
        QTest::newRow("default +7") << "[]" << "+7" << false << true;
    }
    void phoneNumbers()
    {
        QFETCH(QString, countries);
        QFETCH(QString, text);
        m_env->commonConfig.set(CommonConfig(QJsonObject{{"available_phone_countries", countries}}));
        QTEST(m_rules->isValidPhoneNumber(text), "valid");
        QTEST(m_rules->isPhonePrefixOnly(text), "prefixOnly");
    }

private:
    void selectOrderWithReceipt()
    {
        exec(QStringLiteral("INSERT INTO `order` (uuid) VALUES ('o1')"));
        exec(QStringLiteral("INSERT INTO receipt (uuid, order_uuid, type) VALUES ('r1', 'o1', 'full')"));
        Order selected;
        selected.setUuid(QStringLiteral("o1"));
        m_env->order.set(selected);
    }

    std::unique_ptr<TestSupport::PointDbFixture> m_db;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<CodeCheckService> m_codeCheck;
    std::unique_ptr<BusinessAccessService> m_rules;
};

QTEST_GUILESS_MAIN(TestBusinessAccess)
#include "tst_businessaccess.moc"
