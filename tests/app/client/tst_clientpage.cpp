/*
 * Drives a ClientPage, without a window, against a FlowBench whose tables each test fills itself.
 * Rows are written straight to the bench, so the page learns of them when a load runs, and the
 * tests therefore store first, reload next and compare model roles last. Settings and the selected
 * order travel another way: they are set in the bench's environment, which the page follows, and
 * its signals are counted with spies. Loads are asynchronous, so the helpers and the QTRY checks
 * keep the event loop turning while they wait. The bench and the page are built anew for each test
 * and each data row.
 */
#include "emptymathcorecontext.h"
#include "flowbench.h"
#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "pages/client/clientpage.h"
#include "recordedlog.h"
#include "services/env/appenv.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The uuids of the model's rows, top to bottom.
QStringList uuids(const QAbstractItemModel *model)
{
    // Reads through the role and not through the model's own type, so the same helper serves the
    // full list and the filtered one.
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data(ClientViewModel::UuidRole).toString();
    return out;
}

// Waits for a load by running the event loop, since blocking this thread would also hold up the
// events the model needs delivered here. The result says that the load ended, not that it
// succeeded: a load that failed with an exception is finished too.
bool settle(QFuture<void> load)
{
    QDeadlineTimer deadline(10000);
    while (!load.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // One more pass delivers what was queued as the load ended. The answer is then taken from the
    // future and not from the deadline, so a load ending in this last pass still counts.
    QCoreApplication::processEvents();
    return load.isFinished();
}

// Each tuple is name, visible, required, in that order; the two flags are both bool, so the
// compiler does not notice them swapped.
GuestScreenConfig guestConfig(const QList<std::tuple<QString, bool, bool>> &fields)
{
    GuestScreenConfig config;
    // Emptied first so that the config holds just the given fields, in the given order, whatever a
    // default-constructed one starts with.
    config.fields.clear();
    for (const auto &[name, visible, required] : fields)
        config.fields.append(GuestScreenConfig::Field{name, visible, required});
    return config;
}

} // namespace

class TestClientPage : public QObject
{
    Q_OBJECT

    TestSupport::EmptyMathCoreContext m_math;
    // Declared before the page, which works on the bench's environment. Members are destroyed in
    // reverse order, so the page goes first here as it does in cleanup().
    std::unique_ptr<TestSupport::FlowBench> m_bench;
    std::unique_ptr<ClientPage> m_page;

    // Stores an active male guest unless values say otherwise: insert() replaces the value of a
    // key already there, so {"is_active", 0} overrides the 1 set below.
    void addClient(const QString &uuid, const QVariantMap &values)
    {
        QVariantMap row{{"uuid", uuid}, {"is_active", 1}, {"is_male", 1}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            row.insert(it.key(), it.value());
        QVERIFY(m_bench->fixture().insert("client", row));
    }

    // Customer programmes share the discount table with other kinds of discount; the type given
    // here decides whether the page treats the row as a guest's programme.
    void addProgram(int id, const QString &type, const QString &name, const QVariantMap &values = {})
    {
        QVariantMap row{{"id", id}, {"type", type}, {"name", name}, {"is_active", 1}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            row.insert(it.key(), it.value());
        QVERIFY(m_bench->fixture().insert("discount", row));
    }

    // Takes the bench's order o1, changes the guest on that object alone and makes it the selected
    // order. An empty uuid detaches the guest. The guest need not exist in the client table.
    void selectOrderWithClient(const QString &clientUuid)
    {
        Order order = m_bench->logic()->orderLogic(m_bench->uuid("o1")).order().result();
        order.setClientUuid(clientUuid);
        m_bench->env()->order.set(order);
        QCoreApplication::processEvents();
    }

    ClientViewModel *clients() { return m_page->clientViewModel(); }

    // True means the load ended, even with an error, so the tests go on to compare the rows
    // themselves.
    bool reload() { return settle(clients()->update()); }

private slots:
    // Runs before each test function and, for a data-driven one, before each of its rows, so
    // nothing stored by one case reaches the next.
    void init()
    {
        m_bench = std::make_unique<TestSupport::FlowBench>(&m_math);
        QVERIFY(m_bench->isValid());
        // Cleared before the page is built, so that it starts with no order guest;
        // phoneCountriesAndPageSwitches() expects an empty uuid at first.
        m_bench->env()->order.set(Order());
        m_page = std::make_unique<ClientPage>(m_bench->env(), PageServices());
        // The testers watch the three models through every later change and report a broken model
        // contract, such as wrong row signals, as a failure of the running test. The page is their
        // parent and deletes them.
        new QAbstractItemModelTester(clients(), QAbstractItemModelTester::FailureReportingMode::QtTest, m_page.get());
        new QAbstractItemModelTester(m_page->filterClientModel(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest, m_page.get());
        new QAbstractItemModelTester(m_page->bonusProgramModel(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest, m_page.get());
    }

    void cleanup()
    {
        // The page goes before the bench because it uses the bench's environment.
        m_page.reset();
        m_bench.reset();
    }

    void listsGuestsOldestFirstWithTheirProgrammes()
    {
        // Three programmes for three outcomes: a usable one, a deleted one, and one whose type is
        // not a guest programme. Only the first gives its name to a guest.
        addProgram(1, "client_simple", "Постоянный");
        addProgram(2, "client_bonus", "Бонусы", {{"deleted_at", "2026-12-01T00:00:00.000Z"}});
        addProgram(3, "simple", "Счастливый час");
        // ISO text and epoch seconds sort together; a missing time first; one second, by uuid.
        addClient("c-iso", {{"created_at", "2026-12-16T10:00:00.000Z"}, {"lastname", "Орлова"}, {"discount_id", 1}});
        addClient("c-epoch", {{"created_at", 1765872000}, {"discount_id", 2}}); // 2025-12-16
        addClient("c-none", {{"created_at", QVariant()}, {"discount_id", 3}, {"is_male", 0}});
        // 400 ms later than c-iso but within the same second. The fraction does not count, so the
        // uuids decide and c-b-same comes before c-iso; by full time the two would be the other
        // way round.
        addClient("c-b-same", {{"created_at", "2026-12-16T10:00:00.400Z"}});
        // Its time, 1, would put it right after c-none. Being inactive it is left out, until the
        // order selected further down refers to it.
        addClient("c-inactive", {{"created_at", 1}, {"is_active", 0}});
        addClient("c-deleted", {{"created_at", 2}, {"deleted_at", "2026-12-16T11:00:00.000Z"}});
        addClient("c'; DROP TABLE client; --", {{"created_at", 3}, {"is_active", 0}});

        m_page->enabled();
        QVERIFY(reload());
        QCOMPARE(uuids(clients()), (QStringList{"c-none", "c-epoch", "c-b-same", "c-iso"}));
        // Row numbers follow the order just compared: 0 is c-none, 1 c-epoch, 2 c-b-same, 3 c-iso.
        // After the next reload row 1 is c-inactive, because the lambda reads the live model.
        const auto at = [this](int row, int role) { return clients()->index(row, 0).data(role); };
        QCOMPARE(at(3, ClientViewModel::DiscountNameRole).toString(), QStringLiteral("Постоянный"));
        QCOMPARE(at(3, ClientViewModel::LastNameRole).toString(), QStringLiteral("Орлова"));
        // A deleted programme, or one of another kind: the id as stored, no name.
        QCOMPARE(at(1, ClientViewModel::DiscountIdRole).toInt(), 2);
        QCOMPARE(at(1, ClientViewModel::DiscountNameRole).toString(), QString());
        QCOMPARE(at(0, ClientViewModel::DiscountNameRole).toString(), QString());
        QCOMPARE(at(0, ClientViewModel::IsMaleRole).toBool(), false);
        QCOMPARE(at(0, ClientViewModel::BonusBalanceRole).toInt(), 0);
        // A role the model does not know gives an invalid QVariant, not an empty string or a zero.
        QVERIFY(!at(0, 999).isValid());

        // The selected order's inactive guest is listed in its place while it is the order's guest;
        // an odd uuid is only ever compared.
        selectOrderWithClient("c-inactive");
        QVERIFY(reload());
        QCOMPARE(uuids(clients()), (QStringList{"c-none", "c-inactive", "c-epoch", "c-b-same", "c-iso"}));
        QCOMPARE(at(1, ClientViewModel::IsActiveRole).toBool(), false);
        selectOrderWithClient("c'; DROP TABLE client; --");
        QVERIFY(reload());
        // The four active guests and the order's current one; c-inactive has dropped out again
        // because the order no longer refers to it.
        QCOMPARE(uuids(clients()).size(), 5);
        // All seven guests stored above are still in the table, listed or not.
        QCOMPARE(m_bench->value("SELECT COUNT(*) FROM client").toInt(), 7);
        // Deletion outweighs the order: unlike an inactive guest, a deleted one stays out even
        // while the selected order refers to it.
        selectOrderWithClient("c-deleted");
        QVERIFY(reload());
        QCOMPARE(uuids(clients()), (QStringList{"c-none", "c-epoch", "c-b-same", "c-iso"}));
    }

    // While the screen is hidden a trigger only leaves the list owing a load, run when it is shown
    // again; a guest stored unannounced shows whether it ran.
    void reloadsOnItsTriggersOnlyWhileShown_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("orders changed") << "tables order" << false;
        // One table that matters is enough, whatever else is named in the same change.
        QTest::newRow("programmes changed") << "tables discount menu" << true;
        QTest::newRow("guests changed") << "tables client" << true;
        QTest::newRow("another order of the same guest") << "order same guest" << false;
        // The guest uuid goes from c1 to empty. Such a change calls for a load because an inactive
        // guest may be listed merely for being the order's.
        QTest::newRow("the order's guest detached") << "order no guest" << true;
    }

    // Loads one guest, hides the page, stores a second and fires the trigger. The dirty flag shows
    // whether a load is owed, and the row count after showing the page again shows whether it ran.
    void reloadsOnItsTriggersOnlyWhileShown()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, reloads);
        addClient("c1", {{"created_at", 1}});
        selectOrderWithClient("c1");
        m_page->enabled();
        QVERIFY(reload());

        const auto fire = [this, trigger]() {
            if (trigger.startsWith("tables ")) {
                // mid(7) skips "tables ", which is seven characters long, so "tables discount
                // menu" becomes the set of discount and menu.
                TableSet tables;
                for (const QString &name : trigger.mid(7).split(' '))
                    tables.insert(name);
                emit m_bench->env()->tablesChanged(tables);
            } else if (trigger == "order same guest") {
                // A different order, o4, is given the same guest c1, so the order changes while
                // the guest uuid does not.
                Order other = m_bench->logic()->orderLogic(m_bench->uuid("o4")).order().result();
                other.setClientUuid("c1");
                m_bench->env()->order.set(other);
            } else {
                selectOrderWithClient(QString());
            }
        };
        // Hidden before c2 is stored and the trigger fires; on a shown page the trigger could load
        // at once and there would be no debt to observe.
        m_page->disabled();
        addClient("c2", {{"created_at", 2}});
        fire();
        QCoreApplication::processEvents();
        QCOMPARE(clients()->isDirty(), reloads);
        // Still one row: whatever the trigger, nothing is loaded while the page is hidden.
        QCOMPARE(uuids(clients()).size(), 1);
        m_page->enabled();
        // The owed load runs asynchronously once the page is shown, so the count is polled: two
        // rows if c2 was picked up, one if no load was due.
        QTRY_COMPARE(uuids(clients()).size(), reloads ? 2 : 1);
    }

    void failedLoadKeepsRowsAndIsLogged()
    {
        addClient("c1", {{"created_at", 1}});
        m_page->enabled();
        QVERIFY(reload());
        RecordedLog log;
        // Renaming the table makes the next query fail while the rows already in the model have no
        // reason to change.
        QVERIFY(m_bench->exec("ALTER TABLE client RENAME TO client_gone"));
        QFuture<void> load = clients()->update();
        QVERIFY(settle(load));
        bool failed = false;
        // settle() did not reveal the error; waitForFinished() rethrows the exception kept in the
        // future, which is how a caller of update() learns of it.
        try {
            load.waitForFinished();
        } catch (const AppException &) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(uuids(clients()), QStringList{"c1"});
        QVERIFY(log.contains("[VMODEL][CLIENT] op=load status=error msg="));
        QVERIFY(m_bench->exec("ALTER TABLE client_gone RENAME TO client"));
    }

    // Guests are expected in list order, by creation time. The rows fix what is compared: letter
    // case is ignored beyond ASCII too, and last and first name are also searched joined, in
    // either order.
    void searchFindsGuestsByAnyNameOrContact_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("empty") << "" << QStringList{"c-anna", "c-boris", "c-blank"};
        QTest::newRow("cyrillic capitals") << "АННА" << QStringList{"c-anna"};
        QTest::newRow("mixed case") << "иВаН" << QStringList{"c-anna"};
        QTest::newRow("last name first") << "иванова анна" << QStringList{"c-anna"};
        QTest::newRow("first name first") << "анна иванова" << QStringList{"c-anna"};
        // The term is a piece of "иванова анна" that spans the space, so the joined name is
        // matched as one string and not word by word.
        QTest::newRow("across the space") << "ова ан" << QStringList{"c-anna"};
        QTest::newRow("patronymic is not joined") << "анна иванова сергеевна" << QStringList();
        QTest::newRow("patronymic alone") << "сергеевна" << QStringList{"c-anna"};
        // Brackets and hyphens are dropped from the term but spaces are not: this leaves "+7 912
        // 3456789", which does not occur in the stored "+79123456789". The next row has no spaces
        // and does match.
        QTest::newRow("phone as listed") << "+7 (912) 345-67-89" << QStringList();
        QTest::newRow("phone with brackets and hyphens") << "+7(912)345-67-89" << QStringList{"c-anna"};
        QTest::newRow("phone in spaced groups") << "912 345" << QStringList();
        // Nothing is left of this term once such signs are dropped, so it finds everyone, as an
        // empty term does.
        QTest::newRow("only punctuation") << "()-." << QStringList{"c-anna", "c-boris", "c-blank"};
        QTest::newRow("e-mail start keeps its dot") << "b.pet" << QStringList{"c-boris"};
        QTest::newRow("card numbers are not searched") << "4455" << QStringList();
    }

    void searchFindsGuestsByAnyNameOrContact()
    {
        QFETCH(QString, term);
        QFETCH(QStringList, found);
        addClient("c-anna", {{"created_at", 1}, {"firstname", "Анна"}, {"lastname", "Иванова"},
                             {"patronymic", "Сергеевна"}, {"phone_number", "+79123456789"}, {"card_number", "4455"}});
        addClient("c-boris", {{"created_at", 2}, {"firstname", "Boris"}, {"lastname", "Petrov"},
                              {"email", "B.Petrov@example.ru"}});
        // A guest with no name or contact at all, found by the terms that amount to empty and by
        // none of the others.
        addClient("c-blank", {{"created_at", 3}});
        m_page->enabled();
        QVERIFY(reload());
        m_page->filterClientModel()->filterByTerm(term);
        QCOMPARE(uuids(m_page->filterClientModel()), found);

        // A change of a guest in the list is searched again without a new term.
        if (term == QLatin1String("сергеевна")) {
            // This guest matched through the patronymic alone, so once that is changed and
            // reloaded the filtered list must become empty with the old term still set.
            QVERIFY(m_bench->exec("UPDATE client SET patronymic = 'Олеговна' WHERE uuid = 'c-anna'"));
            QVERIFY(reload());
            QCOMPARE(uuids(m_page->filterClientModel()), QStringList());
        }
    }

    void programmesLeadWithTheDefault_data()
    {
        QTest::addColumn<QList<int>>("defaults");
        QTest::addColumn<QList<int>>("ids");
        // -1 is a marker for the test body, not an id: it stores no programmes at all. Id 0 is the
        // "no programme" entry, present even then.
        QTest::newRow("none stored") << QList<int>{-1} << QList<int>{0};
        QTest::newRow("no default") << QList<int>() << QList<int>{0, 1, 3, 5};
        QTest::newRow("one default") << QList<int>{3} << QList<int>{3, 0, 1, 5};
        // Several flagged: the last leads, the others stay in the list.
        QTest::newRow("two defaults") << QList<int>{1, 3} << QList<int>{3, 0, 1, 5};
    }

    void programmesLeadWithTheDefault()
    {
        QFETCH(QList<int>, defaults);
        QFETCH(QList<int>, ids);
        if (defaults != QList<int>{-1}) {
            for (int id : {1, 3, 5})
                addProgram(id, id == 5 ? "client_bonus" : "client_simple", QStringLiteral("П%1").arg(id),
                           {{"is_default", defaults.contains(id) ? 1 : 0}});
            // The last three must not be listed: one is of another type, one is switched off and
            // one is deleted.
            addProgram(7, "n_plus_one", "Акция");
            addProgram(8, "client_simple", "Выключена", {{"is_active", 0}});
            addProgram(9, "client_simple", "Удалена", {{"deleted_at", "2026-12-01T00:00:00.000Z"}});
        }
        BonusProgramModel *programs = m_page->bonusProgramModel();
        QVERIFY(settle(programs->update()));
        QList<int> listed;
        for (int row = 0; row < programs->rowCount(); ++row)
            listed << programs->index(row, 0).data(BonusProgramModel::IdRole).toInt();
        QCOMPARE(listed, ids);
        // The "no programme" entry is first without a default and second behind one, so its row is
        // looked up and not assumed.
        const int none = int(ids.indexOf(0));
        QCOMPARE(programs->index(none, 0).data(BonusProgramModel::NameRole).toString(), QStringLiteral("Без программы"));
        QVERIFY(!programs->index(programs->rowCount(), 0).data(BonusProgramModel::IdRole).isValid());
    }

    void guestFormFollowsTheSettings_data()
    {
        using Fields = QList<std::tuple<QString, bool, bool>>;
        QTest::addColumn<Fields>("config");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QVariantList>("fields");
        QTest::addColumn<bool>("commentVisible");
        QTest::addColumn<bool>("commentRequired");
        QTest::addColumn<QStringList>("cardFields");
        const auto field = [](const char *name, bool required) {
            return QVariant(QVariantMap{{"name", name}, {"isRequired", required}});
        };

        QTest::newRow("no fields") << Fields() << false << QVariantList() << false << false << QStringList();
        // A visible birth date alone does not make the form available. The comment is then not
        // shown though its setting says visible, yet it still reports required, and the card
        // fields are worked out independently of the form.
        QTest::newRow("nothing identifies a guest")
            << Fields{{"date_birth", true, false}, {"comment", true, true}} << false << QVariantList() << false << true
            << QStringList{"date_birth"};
        // The form keeps the configured order and drops bonus_balance and nickname, which are not
        // form fields. The card list leaves out lastname as well.
        QTest::newRow("configured order")
            << Fields{{"email", true, false}, {"lastname", true, false}, {"is_male", true, false},
                      {"phone_number", true, true}, {"bonus_balance", true, false}, {"nickname", true, true}}
            << true
            << QVariantList{field("email", false), field("lastname", false), field("is_male", false),
                            field("phone_number", true)}
            << false << false << QStringList{"email", "is_male", "phone_number"};
        // A hidden field is left out even when required, so the phone number is neither asked for
        // nor shown on the card; a visible last name is enough to make the form available.
        QTest::newRow("hidden required field")
            << Fields{{"lastname", true, false}, {"phone_number", false, true}, {"comment", true, false}} << true
            << QVariantList{field("lastname", false)} << true << false << QStringList();
    }

    void guestFormFollowsTheSettings()
    {
        using Fields = QList<std::tuple<QString, bool, bool>>;
        // The alias is needed here: commas inside the full type would be taken by the macro as
        // separators between its arguments.
        QFETCH(Fields, config);
        QFETCH(bool, available);
        QFETCH(QVariantList, fields);
        QFETCH(bool, commentVisible);
        QFETCH(bool, commentRequired);
        QFETCH(QStringList, cardFields);
        // The spy exists before the settings are set, so the announcement cannot be missed; one
        // change of settings must give exactly one signal.
        QSignalSpy announced(m_page.get(), &ClientPage::guestCardFieldsChanged);
        m_bench->env()->guestScreenConfig.set(guestConfig(config));
        QTRY_COMPARE(announced.size(), 1);
        QCOMPARE(m_page->isGuestFormAvailable(), available);
        QCOMPARE(m_page->guestFields(), fields);
        QCOMPARE(m_page->isGuestCommentVisible(), commentVisible);
        QCOMPARE(m_page->isGuestCommentRequired(), commentRequired);
        QCOMPARE(m_page->guestCardFields(), cardFields);
        const QVariantMap visibility = m_page->guestFieldVisibility();
        // The map has the same 13 keys for every configuration, so a field missing from the
        // settings reads as false and not as absent. The loop then expects true just where the
        // settings list that name as visible.
        QCOMPARE(visibility.size(), 13);
        for (auto it = visibility.cbegin(); it != visibility.cend(); ++it)
            QCOMPARE(it.value().toBool(), std::any_of(config.cbegin(), config.cend(), [&it](const auto &f) {
                         return std::get<0>(f) == it.key() && std::get<1>(f);
                     }));
    }

    // No settings are set here, so this pins what the page shows from the environment's initial
    // ones. The comment is reported apart from the nine form fields.
    void defaultSettingsShowTheWholeForm()
    {
        QCOMPARE(m_page->guestFields().size(), 9);
        QCOMPARE(m_page->guestFields().last().toMap().value("name").toString(), QStringLiteral("discount"));
        QVERIFY(m_page->isGuestCommentVisible());
        QCOMPARE(m_page->guestCardFields(),
                 (QStringList{"phone_number", "email", "date_birth", "is_male", "card_number"}));
    }

    void emailRule_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "guest@example.ru" << true;
        // Blanks and line ends around the address do not make it invalid.
        QTest::newRow("blanks around") << "  guest@example.ru\n" << true;
        QTest::newRow("domain without a dot") << "guest@localhost" << false;
        QTest::newRow("two dots") << "gu..est@example.ru" << false;
        QTest::newRow("leading dot") << ".guest@example.ru" << false;
        // 64 characters before the @ is the longest accepted local part; the next row goes one
        // over.
        QTest::newRow("local part of 64") << QString(64, 'a') + "@example.ru" << true;
        QTest::newRow("local part of 65") << QString(65, 'a') + "@example.ru" << false;
        // 2 + 245 + 3 + 5 = 255 characters, each one byte in UTF-8.
        QTest::newRow("255 bytes") << "a@" + QString(245, 'b') + ".ru" + "xxxxx" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("cyrillic") << "гость@example.ru" << false;
        QTest::newRow("label ends with hyphen") << "guest@example-.ru" << false;
    }

    void emailRule()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QCOMPARE(m_page->isValidEmail(email), valid);
    }

    void phoneCountriesAndPageSwitches()
    {
        CommonConfig common = m_bench->env()->commonConfig.get();
        // The page renames the keys: title becomes country, and the country code becomes the
        // flag's file name, so "ru" gives "ru.svg". A code that is missing or not of that form
        // gives a bare ".svg", and an entry that is not an object gives empty texts instead of
        // being skipped.
        common.available_phone_countries = QJsonArray{
            QJsonObject{{"code", "+7"}, {"title", "Россия"}, {"country", "ru"}},
            QJsonObject{{"code", "+375"}, {"title", "Беларусь"}},
            QJsonObject{{"code", "+1"}, {"title", "Чужой"}, {"country", "../../secret"}},
            QJsonValue(5),
        };
        m_bench->env()->commonConfig.set(common);
        QSignalSpy countries(m_page.get(), &ClientPage::phoneCountriesChanged);
        QSignalSpy enabled(m_page.get(), &ClientPage::pageEnabledChanged);
        // Called twice on purpose: each call announces both signals again, even if the page is
        // already enabled, hence the counts of two.
        m_page->enabled();
        m_page->enabled();
        QCOMPARE(countries.size(), 2);
        QCOMPARE(enabled.size(), 2);
        QCOMPARE(m_page->phoneCountries(),
                 (QJsonArray{QJsonObject{{"code", "+7"}, {"country", "Россия"}, {"flag", "ru.svg"}},
                             QJsonObject{{"code", "+375"}, {"country", "Беларусь"}, {"flag", ".svg"}},
                             QJsonObject{{"code", "+1"}, {"country", "Чужой"}, {"flag", ".svg"}},
                             QJsonObject{{"code", ""}, {"country", ""}, {"flag", ".svg"}}}));
        // Setting the value it already has is announced as well, which makes three.
        m_page->setPageEnabled(true);
        QCOMPARE(enabled.size(), 3);

        // The order's guest follows the selected order, announced on any change of it.
        QSignalSpy guest(m_page.get(), &ClientPage::orderClientUuidChanged);
        QCOMPARE(m_page->orderClientUuid(), QString());
        // No guest c9 is stored: the page takes the uuid from the order without needing a matching
        // row.
        selectOrderWithClient("c9");
        QTRY_COMPARE(guest.size(), 1);
        QCOMPARE(m_page->orderClientUuid(), QStringLiteral("c9"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The class is declared in a
// .cpp file, which is why its moc output is included right after.
QTEST_GUILESS_MAIN(TestClientPage)
#include "tst_clientpage.moc"
