#include "actionbench.h"
#include "heldpool.h"
#include "actions/changerecipechangeaction.h"
#include "actions/createreceiptitemaction.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <utility>

using TestSupport::CoreTaps;
using TestSupport::settle;

namespace {

const QString kFuture = QStringLiteral("2099-01-01T00:00:00.000Z");

// The waiter at the menu page's dialogs: notes what each one shows and gives the next answer, later,
// as a view does. Answers: "reject", a recipe id for the recipe choice, a weight, a poured
// quantity, a typed price, "accept".
class Waiter : public QObject
{
public:
    Waiter(MenuPage *page, QStringList answers) : m_answers(std::move(answers))
    {
        RecipeDialogBinding *recipes = page->recipeDialogBinding();
        connect(recipes, &IDialogBinding::openRequested, this, [this, recipes]() {
            answer(QStringLiteral("recipe"), [recipes](const QString &how) {
                if (how == QLatin1String("reject"))
                    emit recipes->rejected();
                else
                    emit recipes->clicked(how.toInt());
            });
        });
        ModDialogBinding *mods = page->modDialogBinding();
        connect(mods, &IDialogBinding::openRequested, this, [this, mods, page]() {
            answer(mods->isCreateItem() ? QStringLiteral("modifiers to add") : QStringLiteral("modifiers to save"),
                   [mods, page](const QString &how) {
                       if (how == QLatin1String("reject")) {
                           emit mods->rejected();
                           return;
                       }
                       if (how == QLatin1String("sauce") || how == QLatin1String("no sauce")) {
                           RecipeChangeViewModel *choices = page->recipeChangeViewModel();
                           choices->setData(choices->index(0, 0), how == QLatin1String("sauce"),
                                            RecipeChangeViewModel::IsCheckedRole);
                       }
                       emit mods->accepted();
                   });
        });
        BulkDialogBinding *weight = page->bulkDialog();
        connect(weight, &IDialogBinding::openRequested, this, [this, weight]() {
            answer(QStringLiteral("weight %1 %2").arg(weight->weight()).arg(weight->currency()),
                   [weight](const QString &how) {
                       if (how == QLatin1String("reject"))
                           emit weight->rejected();
                       else
                           emit weight->addClicked(how.toDouble());
                   });
        });
        SelectKegDialogBinding *kegs = page->selectKegDialogBinding();
        connect(kegs, &SelectKegDialogBinding::showRequested, this, [this, kegs](const QVariantMap &keg) {
            const QString uuid = keg.value(QStringLiteral("kegUuid")).toString();
            answer(QStringLiteral("keg ") + uuid, [kegs, uuid](const QString &how) {
                if (how == QLatin1String("reject"))
                    emit kegs->rejected();
                else
                    emit kegs->addClicked(uuid, how.toDouble());
            });
        });
        connect(kegs, &SelectKegDialogBinding::showEmptyRequested, this, [this, kegs]() {
            answer(QStringLiteral("empty tap"), [kegs](const QString &) { emit kegs->rejected(); });
        });
        DiscountNumpadDialogBinding *keypad = page->discountNumpadDialogBinding();
        connect(keypad, &IDialogBinding::openRequested, this, [this, keypad]() {
            answer(QStringLiteral("%1 %2").arg(keypad->title(), keypad->cash()), [keypad](const QString &how) {
                if (how == QLatin1String("reject")) {
                    emit keypad->rejected();
                    return;
                }
                keypad->setCash(how);
                emit keypad->accepted();
            });
        });
        RequiredScanDialogBinding *marking = page->requiredScanDialogBinding();
        connect(marking, &IDialogBinding::openRequested, this, [this, marking]() {
            answer(QStringLiteral("marking: ") + marking->text(), [marking](const QString &how) {
                if (how == QLatin1String("reject"))
                    emit marking->rejected();
                else
                    emit marking->accepted();
            });
        });
    }

    // Runs `next` right after the next answer is given, in the same turn, as a finger that goes on at once:
    // the reads the answer starts are held on the pool until then, so that `next` comes before the next
    // question however fast they are.
    void rightAfterTheAnswer(std::function<void()> next) { m_afterAnswer = std::move(next); }
    // The answers wait until the test gives them (giveHeldAnswer()), as a waiter who looks at the screen first.
    void holdAnswers() { m_holding = true; }
    // Gives the first answer held, if there is one.
    void giveHeldAnswer()
    {
        if (!m_held.isEmpty())
            m_held.takeFirst()();
    }

    QStringList asked;

private:
    void answer(const QString &question, const std::function<void(const QString &)> &give)
    {
        asked << question;
        const QString how = m_answers.isEmpty() ? QStringLiteral("-") : m_answers.takeFirst();
        if (how == QLatin1String("-"))
            return;
        const auto given = [this, give, how]() {
            const std::function<void()> next = std::exchange(m_afterAnswer, {});
            if (!next) {
                give(how);
                return;
            }
            TestSupport::HeldPool held;
            give(how);
            next();
        };
        if (m_holding)
            m_held << given;
        else
            QMetaObject::invokeMethod(this, given, Qt::QueuedConnection);
    }

    QStringList m_answers;
    std::function<void()> m_afterAnswer;
    bool m_holding = false;
    QList<std::function<void()>> m_held;
};

QJsonObject merged(QJsonObject base, const QJsonObject &more)
{
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

const QJsonObject kNoPromotion{{"have_discount", false}, {"have_reward", false}, {"n_plus_one_qtys", QJsonArray()},
                               {"discount_id", 0}};

// The bench's core as some adds see it: it keeps the future of every flow it hands them, so that a test can
// cancel one still running, as a flow given up ends.
class KeptFlowsCore : public IAppCore
{
public:
    explicit KeptFlowsCore(IAppCore *core) : m_core(core) {}

    QFuture<FlowResult> dispatch(const QString &name, const QJsonObject &args) override
    {
        const QFuture<FlowResult> sent = m_core->dispatch(name, args);
        flows << sent;
        return sent;
    }

    QList<QFuture<FlowResult>> flows;

private:
    IAppCore *m_core;
};

} // namespace

// Adding menu positions to the open order o1 through the real "create_receipt_item" flow. The menu:
// 20 Чай (plain, 150.00), 21 one recipe (51), 22 two recipes (52, 53), 23 a recipe with a sauce to
// choose, 31 a recipe without modifiers, 24 weighed by the kilo, 25 weighed with the sauce, 26 to 28
// draught beer with no, one (ka) and two (kb, kc) kegs on taps, 29 at a free price of 250.00, 30 a
// marked position.
class TestAddItem : public TestSupport::ActionTestBase
{
    Q_OBJECT

private:
    bool insert(const char *table, const QVariantMap &values) const
    {
        return m_bench->fixture().insert(QString::fromLatin1(table), values);
    }

    bool menu(int id, int nomenclature, const QVariantMap &values = {})
    {
        QVariantMap columns{{"id", id}, {"uuid", QStringLiteral("m%1").arg(id)}, {"name", QStringLiteral("Позиция %1").arg(id)},
                            {"nomenclature_id", nomenclature}, {"price", 15000}, {"is_bulk", 0}, {"is_active", 1},
                            {"is_free_price", 0}, {"sort_position", 0}, {"created_at", kFuture}, {"updated_at", kFuture}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            columns.insert(it.key(), it.value());
        return insert("menu", columns);
    }

    bool nomenclature(int id, const char *saleSpecification = "simple")
    {
        return insert("nomenclature", {{"id", id}, {"uuid", QStringLiteral("n%1").arg(id)}, {"name", "Товар"},
                                       {"type", "goods"}, {"sale_specification", saleSpecification},
                                       {"created_at", kFuture}, {"updated_at", kFuture}});
    }

    bool recipe(int id, int nomenclatureId)
    {
        return insert("recipe", {{"id", id}, {"uuid", QStringLiteral("re%1").arg(id)}, {"name", QStringLiteral("Рецепт %1").arg(id)},
                                 {"nomenclature_id", nomenclatureId}, {"price", 0}, {"quantity_in", 0}, {"is_active", 1},
                                 {"created_at", OrderFixtureTime()}});
    }

    static QString OrderFixtureTime() { return TestSupport::OrderFixture::at(QStringLiteral("00:00")); }

    bool keg(const char *uuid, int menuId, const char *tap)
    {
        return insert("keg", {{"uuid", uuid}, {"menu_id", menuId}, {"tap_id", tap}, {"quantity", 30.0},
                              {"used_quantity", 0.0}, {"expired_at", kFuture}, {"rotted_at", kFuture}});
    }

    int added(int menuId) const
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                                    " WHERE r.order_uuid = '%1' AND ri.menu_id = %2 AND ri.deleted_at IS NULL")
                         .arg(u("o1"))
                         .arg(menuId))
            .toInt();
    }

    // The add runs its flows through `core` where one is given, else through the bench's.
    std::unique_ptr<IAction> create(const QJsonObject &args, IAppCore *core = nullptr)
    {
        return std::make_unique<CreateReceiptItemAction>(args, core ? core : m_core, m_bench->env(), m_pages,
                                                         m_services, m_root);
    }

    // Runs the add to its end; false when it never ends. A "tap <keg> <quantity>" answer stands for
    // a keg tapped on the taps view once the add waits for one.
    bool run(const QJsonObject &args, const QString &tap = QString())
    {
        std::unique_ptr<IAction> action = create(args);
        m_done = action->run();
        if (!tap.isEmpty()) {
            const QStringList parts = tap.split(u' ');
            SelectKegDialogBinding *kegs = m_menuPage->selectKegDialogBinding();
            // Taps before the add waits for one are not heard; the first after it is.
            QDeadlineTimer tapped(20000);
            while (m_core->names().isEmpty() && !tapped.hasExpired()) {
                emit kegs->addClicked(parts.at(1), parts.at(2).toDouble());
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
        }
        return awaitDone();
    }

private slots:
    void init()
    {
        setUp();
        QVERIFY(nomenclature(200) && nomenclature(201) && nomenclature(202) && nomenclature(203)
                && nomenclature(204) && nomenclature(205, "keg_alcohol") && nomenclature(211));
        QVERIFY(menu(20, 200) && menu(21, 201) && menu(22, 202) && menu(23, 203) && menu(31, 204)
                && menu(24, 200, {{"is_bulk", 1}, {"price", 10000}}) && menu(25, 203, {{"is_bulk", 1}})
                && menu(26, 205) && menu(27, 205) && menu(28, 205) && menu(29, 200, {{"is_free_price", 1}, {"price", 25000}})
                && menu(30, 200, {{"kkt_payment_object_id", 5}}));
        QVERIFY(recipe(51, 201) && recipe(52, 202) && recipe(53, 202) && recipe(54, 203) && recipe(55, 204));
        // A sauce to choose for positions 23 and 25 only.
        QVERIFY(insert("recipe_change", {{"id", 1}, {"uuid", "rcg1"}, {"name", "Соус"}, {"type", "add"}, {"is_to_all", 0},
                                         {"is_active", 1}, {"is_required", 0}, {"is_multiple", 0}}));
        QVERIFY(insert("recipe_change_to", {{"id", 11}, {"recipe_change_id", 1}, {"nomenclature_id", 211}, {"price", 3000},
                                            {"is_active", 1}, {"by_writeoff", 0}, {"sort_position", 1}}));
        for (const char *menuUuid : {"m23", "m25"})
            QVERIFY(insert("menu_group_rule", {{"uuid", QStringLiteral("mgr-%1").arg(menuUuid)}, {"owner_type", "recipe_change"},
                                               {"owner_uuid", "rcg1"}, {"menu_uuid", menuUuid}, {"is_include", 1}}));
        QVERIFY(keg("ka", 27, "t1") && keg("kb", 28, "t2") && keg("kc", 28, "t3"));
        AppEnv *env = m_bench->env();
        for (EntityModel *list : std::initializer_list<EntityModel *>{&env->menuModel, &env->recipeModel,
                                                                      &env->recipeChangeModel, &env->recipeChangeToModel}) {
            const QFuture<void> loaded = list->update();
            QTRY_VERIFY_WITH_TIMEOUT(loaded.isFinished(), 20000);
        }
        m_menuPage->recipeChangeViewModel()->setActive(true);
        selectOrder(u("o1"));
    }

    void cleanup() { tearDown(); }

    void addPaths_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QJsonObject>("sent");
        QTest::addColumn<int>("added");

        const auto tile = [](int menuId, QJsonObject more = {}) {
            return merged({{"menu_id", menuId}, {"measurement", "шт"}, {"is_bulk", false}, {"is_mod", false},
                           {"payment_object", 1}, {"sale_specification", "simple"}},
                          more);
        };
        const auto plain = [](int menuId, int recipeId, int price = 15000) {
            return merged({{"id", menuId}, {"recipe_id", recipeId}, {"qty", 1}, {"measurement", "шт"}, {"is_mod", false},
                           {"is_bulk", false}, {"free_price", price}},
                          kNoPromotion);
        };
        const QString sauce = QStringLiteral("modifiers to add");
        const QString kg = QStringLiteral("кг");

        QTest::newRow("plain, no recipe") << tile(20) << QStringList() << "" << QStringList() << plain(20, 0) << 1;
        QTest::newRow("one recipe, no choice") << tile(21) << QStringList() << "" << QStringList() << plain(21, 51) << 1;
        QTest::newRow("two recipes, the second chosen")
            << tile(22) << QStringList{"53"} << "" << QStringList{"recipe"} << plain(22, 53) << 1;
        QTest::newRow("two recipes, choice dismissed")
            << tile(22) << QStringList{"reject"} << "" << QStringList{"recipe"} << QJsonObject() << 0;
        QTest::newRow("modifiers chosen")
            << tile(23, {{"is_mod", true}}) << QStringList{"sauce"} << "" << QStringList{sauce}
            << merged({{"id", 23}, {"recipe_id", 54}, {"qty", 1.0}, {"is_mod", true}, {"free_price", 15000},
                       {"mod_items", "sauce"}},
                      kNoPromotion)
            << 1;
        QTest::newRow("modifiers left as they are")
            << tile(23, {{"is_mod", true}}) << QStringList{"accept"} << "" << QStringList{sauce}
            << merged({{"id", 23}, {"recipe_id", 54}, {"qty", 1.0}, {"is_mod", true}, {"free_price", 15000},
                       {"mod_items", QJsonObject{{"modItems", QJsonArray()}}}},
                      kNoPromotion)
            << 1;
        QTest::newRow("modifiers dismissed")
            << tile(23, {{"is_mod", true}}) << QStringList{"reject"} << "" << QStringList{sauce} << QJsonObject() << 0;
        QTest::newRow("modifier position without modifiers")
            << tile(31, {{"is_mod", true}}) << QStringList() << "" << QStringList() << plain(31, 55) << 1;
        QTest::newRow("weighed")
            << tile(24, {{"is_bulk", true}, {"measurement", kg}}) << QStringList{"0.35"} << "" << QStringList{"weight 1 кг"}
            << merged({{"id", 24}, {"recipe_id", 0}, {"qty", 0.35}, {"is_mod", false}, {"free_price", 10000}}, kNoPromotion)
            << 1;
        QTest::newRow("weighed, dismissed")
            << tile(24, {{"is_bulk", true}, {"measurement", kg}}) << QStringList{"reject"} << ""
            << QStringList{"weight 1 кг"} << QJsonObject() << 0;
        QTest::newRow("weighed with modifiers: the weight first")
            << tile(25, {{"is_bulk", true}, {"is_mod", true}, {"measurement", kg}}) << QStringList{"0.5", "sauce"} << ""
            << QStringList{"weight 1 кг", sauce}
            << merged({{"id", 25}, {"recipe_id", 54}, {"qty", 0.5}, {"is_mod", true}, {"free_price", 15000},
                       {"mod_items", "sauce"}},
                      kNoPromotion)
            << 1;
        QTest::newRow("no keg on a tap")
            << tile(26, {{"sale_specification", "keg_alcohol"}}) << QStringList{"reject"} << "" << QStringList{"empty tap"}
            << QJsonObject() << 0;
        QTest::newRow("one keg: its dialog at once")
            << tile(27, {{"sale_specification", "keg_alcohol"}}) << QStringList{"0.5"} << "" << QStringList{"keg ka"}
            << merged({{"id", 27}, {"qty", 0.5}, {"keg_uuid", "ka"}}, kNoPromotion) << 1;
        QTest::newRow("two kegs: the one tapped on the taps view")
            << tile(28, {{"sale_specification", "keg_non_alcohol"}}) << QStringList() << "tap kc 0.4" << QStringList()
            << merged({{"id", 28}, {"qty", 0.4}, {"keg_uuid", "kc"}}, kNoPromotion) << 1;
        QTest::newRow("free price")
            << tile(29) << QStringList{"99,90"} << "" << QStringList{"Свободная цена 250,00"} << plain(29, 0, 9990) << 1;
        QTest::newRow("free price accepted unchanged")
            << tile(29) << QStringList{"250,00"} << "" << QStringList{"Свободная цена 250,00"} << plain(29, 0, 25000) << 1;
        QTest::newRow("free price, half a kopeck up")
            << tile(29) << QStringList{"10,125"} << "" << QStringList{"Свободная цена 250,00"} << plain(29, 0, 1013) << 1;
        QTest::newRow("free price dismissed")
            << tile(29) << QStringList{"reject"} << "" << QStringList{"Свободная цена 250,00"} << QJsonObject() << 0;
        const QString notice =
            QStringLiteral("marking: После добавления позиции необходимо отсканировать маркировку на терминале оплаты");
        QTest::newRow("marked, scanned later")
            << tile(30, {{"payment_object", 31}, {"is_bulk", true}}) << QStringList{"accept"} << ""
            << QStringList{notice}
            << merged({{"id", 30}, {"qty", 1}, {"measurement", "шт"}, {"is_mod", false}, {"is_bulk", true},
                       {"free_price", 15000}, {"markcode_later", true}},
                      kNoPromotion)
            << 1;
        QTest::newRow("marked, dismissed")
            << tile(30, {{"payment_object", 33}}) << QStringList{"reject"} << "" << QStringList{notice} << QJsonObject() << 0;
        QTest::newRow("strong alcohol is not asked about")
            << tile(20, {{"payment_object", 33}, {"sale_specification", "strong_alcohol"}}) << QStringList() << ""
            << QStringList() << plain(20, 0) << 1;
        QTest::newRow("keg wins over marking")
            << tile(27, {{"sale_specification", "keg_alcohol"}, {"payment_object", 31}}) << QStringList{"0.5"} << ""
            << QStringList{"keg ka"} << merged({{"id", 27}, {"qty", 0.5}, {"keg_uuid", "ka"}}, kNoPromotion) << 1;
    }

    void addPaths()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, answers);
        QFETCH(QString, tap);
        QFETCH(QStringList, asked);
        QFETCH(QJsonObject, sent);
        QFETCH(int, added);
        Waiter waiter(m_menuPage, answers);
        const int menuId = args.value("menu_id").toInt();

        QVERIFY(run(args, tap));
        QVERIFY(!m_done.isCanceled());
        QCOMPARE(waiter.asked, asked);
        QCOMPARE(m_core->names(), sent.isEmpty() ? QStringList() : QStringList{"create_receipt_item"});
        if (!sent.isEmpty()) {
            QJsonObject got = m_core->args("create_receipt_item");
            if (sent.value("mod_items") == QJsonValue("sauce")) {
                // The chosen sauce goes to the flow, and the item carries it.
                const QJsonArray mods = got.value("mod_items").toObject().value("modItems").toArray();
                QCOMPARE(mods.size(), 1);
                QCOMPARE(mods.first().toObject().value("recipeChangeToId").toInt(), 11);
                got.insert("mod_items", "sauce");
                QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item_recipe_change rc JOIN receipt_item ri"
                                              " ON ri.uuid = rc.receipt_item_uuid WHERE ri.menu_id = %1"
                                              " AND rc.recipe_change_to_id = 11").arg(menuId)).toInt(), 1);
            }
            // The add names the order it was tapped on.
            QCOMPARE(got.take("order_uuid").toString(), m_bench->env()->order.get().uuid());
            QCOMPARE(got, sent);
        }
        QCOMPARE(this->added(menuId), added);
        QCoreApplication::processEvents();
        QCOMPARE(m_dialog->shown, QList<QStringList>());
    }

    // An add waiting for a keg on the taps view hears no other dialog; another add or leaving the
    // page ends it, so a later keg answer adds nothing.
    void pendingAddHearsOnlyItsOwnDialog_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("another add") << "another add";
        QTest::newRow("page left") << "page left";
    }

    void pendingAddHearsOnlyItsOwnDialog()
    {
        QFETCH(QString, ending);
        std::unique_ptr<IAction> pending = create({{"menu_id", 28}, {"sale_specification", "keg_alcohol"}});
        QFuture<void> waiting = pending->run();
        TapKegViewModel *kegs = m_menuPage->tapKegViewModel();
        QTRY_COMPARE(kegs->rowCount(), 2);
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();

        emit m_menuPage->modDialogBinding()->accepted();
        emit m_menuPage->modDialogBinding()->rejected();
        emit m_menuPage->discountNumpadDialogBinding()->accepted();
        emit m_menuPage->discountNumpadDialogBinding()->rejected();
        emit m_menuPage->recipeDialogBinding()->clicked(51);
        emit m_menuPage->recipeDialogBinding()->rejected();
        emit m_menuPage->bulkDialog()->addClicked(2.0);
        emit m_menuPage->bulkDialog()->rejected();
        emit m_menuPage->requiredScanDialogBinding()->accepted();
        emit m_menuPage->requiredScanDialogBinding()->rejected();
        QCoreApplication::processEvents();
        QVERIFY(m_core->names().isEmpty());
        QVERIFY(!waiting.isFinished());

        if (ending == QLatin1String("page left")) {
            m_menuPage->disabled();
            QVERIFY(waiting.isFinished() && !waiting.isCanceled());
            QVERIFY(!kegs->isActive());
        } else {
            QVERIFY(run({{"menu_id", 20}}));
            QVERIFY(waiting.isFinished() && !waiting.isCanceled());
            QCOMPARE(added(20), 1);
        }
        // A keg tapped afterwards belongs to no add.
        emit m_menuPage->selectKegDialogBinding()->addClicked(QStringLiteral("kb"), 0.5);
        QCoreApplication::processEvents();
        QCOMPARE(added(28), 0);
        QCOMPARE(m_core->names().count("create_receipt_item"), ending == QLatin1String("page left") ? 0 : 1);
        QVERIFY(m_dialog->shown.isEmpty());
    }

    // An add still on its way to a dialog (its menu row, recipes, modifiers or kegs still being read) when the
    // menu page is left or the dish is tapped again ends there without asking: no dialog of the order left opens
    // over the order list, and one answer adds one dish. The leave or the second tap comes before the add's later
    // turn, as a quick finger's does, or right after the waiter's first answer where a second dialog follows.
    void addOvertakenOnItsWayToADialog_data()
    {
        QTest::addColumn<QJsonObject>("args");
        // The waiter's answers in turn; "tap <keg> <quantity>" for a keg tapped on the taps view.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("overtaking");
        // What the waiter is asked in all, as he notes it; nothing where an add waits on the taps view.
        QTest::addColumn<QStringList>("asked");

        const auto tile = [](int menuId, QJsonObject more = {}) {
            return merged({{"menu_id", menuId}, {"measurement", "шт"}, {"is_bulk", false}, {"is_mod", false},
                           {"payment_object", 1}, {"sale_specification", "simple"}},
                          more);
        };
        const QString notice =
            QStringLiteral("marking: После добавления позиции необходимо отсканировать маркировку на терминале оплаты");
        const struct
        {
            const char *name;
            QJsonObject args;
            QString question;
            QString answer;
        } kinds[] = {
            {"free price", tile(29), "Свободная цена 250,00", "99,90"},
            {"marked", tile(30, {{"payment_object", 31}}), notice, "accept"},
            {"weighed", tile(24, {{"is_bulk", true}, {"measurement", "кг"}}), "weight 1 кг", "0.35"},
            {"two recipes", tile(22), "recipe", "53"},
            {"modifiers", tile(23, {{"is_mod", true}}), "modifiers to add", "sauce"},
            {"one keg", tile(27, {{"sale_specification", "keg_alcohol"}}), "keg ka", "0.5"},
            {"two kegs", tile(28, {{"sale_specification", "keg_non_alcohol"}}), "", "tap kc 0.4"},
        };
        for (const auto &kind : kinds) {
            const QStringList question = kind.question.isEmpty() ? QStringList() : QStringList{kind.question};
            QTest::addRow("%s, the page left", kind.name)
                << kind.args << QStringList{kind.answer} << "page left" << QStringList();
            QTest::addRow("%s, tapped twice", kind.name) << kind.args << QStringList{kind.answer} << "tapped again" << question;
        }
        // The weight answered, the modifiers are read before their dialog opens.
        const QJsonObject weighedWithSauce = tile(25, {{"is_bulk", true}, {"is_mod", true}, {"measurement", "кг"}});
        QTest::newRow("weighed with modifiers, the page left after the weight")
            << weighedWithSauce << QStringList{"0.5", "sauce"} << "page left after the first answer"
            << QStringList{"weight 1 кг"};
        QTest::newRow("weighed with modifiers, tapped again after the weight")
            << weighedWithSauce << QStringList{"0.5", "0.5", "sauce"} << "tapped again after the first answer"
            << QStringList{"weight 1 кг", "weight 1 кг", "modifiers to add"};
    }

    void addOvertakenOnItsWayToADialog()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, answers);
        QFETCH(QString, overtaking);
        QFETCH(QStringList, asked);
        const int menuId = args.value("menu_id").toInt();
        const bool leaves = overtaking.startsWith(QLatin1String("page left"));
        const QString kegTap = answers.first().startsWith(QLatin1String("tap ")) ? answers.takeFirst() : QString();
        Waiter waiter(m_menuPage, answers);
        CoreTaps taps;

        const auto overtake = [&]() {
            if (leaves)
                m_menuPage->disabled();
            else
                taps.run(create(args));
        };
        taps.run(create(args));
        if (overtaking.endsWith(QLatin1String("after the first answer"))) {
            waiter.rightAfterTheAnswer(overtake);
        } else {
            overtake();
            if (!leaves) {
                // The waiter answers once both taps have gone as far as they go.
                waiter.holdAnswers();
                settle();
                waiter.giveHeldAnswer();
            }
        }
        if (!kegTap.isEmpty() && !leaves) {
            // A keg tapped on the taps view: taps before an add waits for one are not heard, the first after is.
            const QStringList parts = kegTap.split(u' ');
            QDeadlineTimer tapped(20000);
            while (m_core->names().isEmpty() && !tapped.hasExpired()) {
                emit m_menuPage->selectKegDialogBinding()->addClicked(parts.at(1), parts.at(2).toDouble());
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
        }

        // The second tap after the first answer comes once the waiter has answered.
        QTRY_COMPARE_WITH_TIMEOUT(taps.ends.size(), leaves ? 1 : 2, 20000);
        for (const QFuture<void> &end : QList<QFuture<void>>(taps.ends)) {
            QVERIFY2(TestSupport::awaitEnd(end), qPrintable(QStringLiteral("an add still waits; the waiter was asked: ")
                                                            + waiter.asked.join(QStringLiteral(" / "))));
            QVERIFY(!end.isCanceled());
        }
        // What the waiter went through: the adds sent, the dishes on the order, then the questions asked.
        const int dishes = leaves ? 0 : 1;
        const QStringList seen =
            QStringList{QStringLiteral("sent %1").arg(m_core->names().count(QStringLiteral("create_receipt_item"))),
                        QStringLiteral("dishes %1").arg(added(menuId))}
            + waiter.asked;
        const QStringList meant =
            QStringList{QStringLiteral("sent %1").arg(dishes), QStringLiteral("dishes %1").arg(dishes)} + asked;
        QCOMPARE(seen.join(QStringLiteral(" / ")), meant.join(QStringLiteral(" / ")));
        QTRY_COMPARE_WITH_TIMEOUT(taps.released, QList<int>(taps.ends.size(), 1), 20000);
        QVERIFY(!m_menuPage->tapKegViewModel()->isActive());
        QCOMPARE(m_dialog->shown, QList<QStringList>());
    }

    // The marking notice stays open while the flow of the add the waiter went on with runs. If he closes it
    // meanwhile and taps another marked dish, the notice shown is the later add's: the first add's end, whether
    // its dish was added, refused or its flow cancelled, leaves it open for that add, which goes on with the
    // waiter's answer and closes it at its own end.
    void markingNoticeClosedWhileItsFlowRuns_data()
    {
        // How the first add's flow ends: the texts it refuses with (none where it adds), or cancelled.
        QTest::addColumn<QStringList>("refusal");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QList<QStringList>>("shown");
        QTest::newRow("first added") << QStringList() << false << QList<QStringList>();
        QTest::newRow("first refused") << QStringList{"Невозможно изменить заказ!", "Заказ оплачен"} << false
                                       << QList<QStringList>{{"Невозможно изменить заказ!", "Заказ оплачен", "error"}};
        QTest::newRow("first cancelled") << QStringList() << true << QList<QStringList>();
    }

    void markingNoticeClosedWhileItsFlowRuns()
    {
        QFETCH(QStringList, refusal);
        QFETCH(bool, cancelled);
        QFETCH(QList<QStringList>, shown);
        const QString flow = QStringLiteral("create_receipt_item");
        const QJsonObject marked{{"menu_id", 30}, {"measurement", "шт"}, {"is_bulk", false}, {"is_mod", false},
                                 {"payment_object", 31}, {"sale_specification", "simple"}};
        m_core->holdOpen(flow);
        KeptFlowsCore core(m_core);
        Waiter waiter(m_menuPage, {"accept", "accept"});
        waiter.holdAnswers();
        RequiredScanDialogBinding *notice = m_menuPage->requiredScanDialogBinding();
        // What reached the notice's view since it last opened.
        QStringList sinceOpened;
        QObject view;
        connect(notice, &IDialogBinding::openRequested, &view, [&sinceOpened]() { sinceOpened = {"open"}; });
        connect(notice, &IDialogBinding::closeRequested, &view, [&sinceOpened]() { sinceOpened << "close"; });
        CoreTaps taps;

        taps.run(create(marked, &core));
        QTRY_COMPARE_WITH_TIMEOUT(waiter.asked.size(), 1, 20000);
        waiter.giveHeldAnswer();
        QTRY_COMPARE_WITH_TIMEOUT(m_core->names().count(flow), 1, 20000);
        // The waiter closes the notice himself, which the first add no longer hears, and taps the next dish.
        emit notice->rejected();
        taps.run(create(marked, &core));
        QTRY_COMPARE_WITH_TIMEOUT(waiter.asked.size(), 2, 20000);
        QCOMPARE(sinceOpened, QStringList{"open"});

        if (cancelled)
            core.flows.first().cancel();
        m_core->release(flow, refusal);
        QTRY_COMPARE_WITH_TIMEOUT(taps.released.first(), 1, 20000);
        settle();
        QCOMPARE(sinceOpened, QStringList{"open"});
        QVERIFY(!taps.ends.last().isFinished());

        waiter.giveHeldAnswer();
        QTRY_COMPARE_WITH_TIMEOUT(m_core->names().count(flow), 2, 20000);
        m_core->release(flow);
        QVERIFY(TestSupport::awaitEnd(taps.ends.last()));
        QCOMPARE(sinceOpened, (QStringList{"open", "close"}));
        for (const QFuture<void> &ended : QList<QFuture<void>>(taps.ends))
            QVERIFY(!ended.isCanceled());
        QCOMPARE(m_core->names(), (QStringList{flow, flow}));
        QTRY_COMPARE_WITH_TIMEOUT(taps.released, (QList<int>{1, 1}), 20000);
        QCoreApplication::processEvents();
        QCOMPARE(m_dialog->shown, shown);
    }

    // A keg add whose flow still runs when the waiter taps another draught dish leaves the taps view to the
    // later add at its end, added or refused: the view goes on following the kegs while the later add waits
    // for a keg tapped on it, and stops only with that add's end.
    void tapsViewKeptForTheLaterDraughtAdd_data()
    {
        QTest::addColumn<QStringList>("refusal");
        QTest::newRow("first added") << QStringList();
        QTest::newRow("first refused") << QStringList{"Невозможно изменить заказ!", "Заказ оплачен"};
    }

    void tapsViewKeptForTheLaterDraughtAdd()
    {
        QFETCH(QStringList, refusal);
        const QString flow = QStringLiteral("create_receipt_item");
        m_core->holdOpen(flow);
        Waiter waiter(m_menuPage, {"0.5"});
        TapKegViewModel *kegs = m_menuPage->tapKegViewModel();
        CoreTaps taps;

        taps.run(create({{"menu_id", 27}, {"sale_specification", "keg_alcohol"}}));
        QTRY_COMPARE_WITH_TIMEOUT(m_core->names().count(flow), 1, 20000);
        taps.run(create({{"menu_id", 28}, {"sale_specification", "keg_non_alcohol"}}));
        QTRY_COMPARE_WITH_TIMEOUT(kegs->rowCount(), 2, 20000);

        m_core->release(flow, refusal);
        QTRY_COMPARE_WITH_TIMEOUT(taps.released.first(), 1, 20000);
        settle();
        QVERIFY2(kegs->isActive(), "the taps view stays live for the add waiting on it");
        QVERIFY(!taps.ends.last().isFinished());

        emit m_menuPage->selectKegDialogBinding()->addClicked(QStringLiteral("kc"), 0.4);
        QTRY_COMPARE_WITH_TIMEOUT(m_core->names().count(flow), 2, 20000);
        m_core->release(flow);
        QVERIFY(TestSupport::awaitEnd(taps.ends.last()));
        QTRY_COMPARE_WITH_TIMEOUT(taps.released, (QList<int>{1, 1}), 20000);
        QVERIFY(!kegs->isActive());
        QCOMPARE(waiter.asked, QStringList{"keg ka"});
    }

    // Failures are shown and end the add; the flow keeps the order's rules.
    void addFailures_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("dispatched");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("paid order") << "o2" << QJsonObject{{"menu_id", 20}} << QStringList{"create_receipt_item"}
                                    << QStringList{"Невозможно изменить заказ!", "Заказ оплачен", "error"};
        QTest::newRow("position on the stop list")
            << "stopped" << QJsonObject{{"menu_id", 20}} << QStringList{"create_receipt_item"}
            << QStringList{"Позиция меню в стоп-листе", "", "error"};
        QTest::newRow("recipe list fails") << "no recipes" << QJsonObject{{"menu_id", 22}} << QStringList()
                                           << QStringList{"*"};
        QTest::newRow("tap list fails") << "no taps" << QJsonObject{{"menu_id", 28}, {"sale_specification", "keg_alcohol"}}
                                        << QStringList() << QStringList{"*"};
    }

    void addFailures()
    {
        QFETCH(QString, setup);
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, dispatched);
        QFETCH(QStringList, shown);
        Waiter waiter(m_menuPage, {});
        if (setup == QLatin1String("o2"))
            selectOrder(u("o2"));
        if (setup == QLatin1String("stopped"))
            QVERIFY(m_bench->exec(QStringLiteral("UPDATE menu SET is_stopped = 1 WHERE id = 20")));
        if (setup == QLatin1String("no recipes"))
            QVERIFY(m_bench->exec(QStringLiteral("ALTER TABLE recipe RENAME TO recipe_away")));
        if (setup == QLatin1String("no taps"))
            QVERIFY(m_bench->exec(QStringLiteral("ALTER TABLE tap RENAME TO tap_away")));

        QVERIFY(run(args));
        QVERIFY(!m_done.isCanceled());
        QCOMPARE(waiter.asked, QStringList());
        QCOMPARE(m_core->names(), dispatched);
        QTRY_COMPARE(m_dialog->shown.size(), 1);
        if (shown != QStringList{"*"})
            QCOMPARE(m_dialog->shown.first(), shown);
        QCOMPARE(m_dialog->shown.first().value(2), QStringLiteral("error"));
        QVERIFY(!m_dialog->shown.first().value(0).isEmpty());
        QCOMPARE(added(args.value("menu_id").toInt()), 0);
    }

    // The modifiers of an item in the order change through the same dialog, in its save mode.
    void changeModifiersOfAnAddedItem()
    {
        {
            Waiter waiter(m_menuPage, {"sauce"});
            QVERIFY(run({{"menu_id", 23}, {"is_mod", true}}));
        }
        const QString item = value(QStringLiteral("SELECT uuid FROM receipt_item WHERE menu_id = 23")).toString();
        const auto sauces = [this, &item]() {
            return value(QStringLiteral("SELECT COUNT(*) FROM receipt_item_recipe_change WHERE receipt_item_uuid = '%1'"
                                        " AND deleted_at IS NULL AND recipe_change_to_id = 11").arg(item)).toInt();
        };
        QCOMPARE(sauces(), 1);

        User waiterUser;
        waiterUser.id = 1;
        waiterUser.access = QString(40, QLatin1Char('a'));
        m_bench->env()->user.set(User());
        m_bench->env()->user.set(waiterUser);
        Waiter waiter(m_menuPage, {"no sauce"});
        ChangeRecipeChangeAction action({{"uuid", item}, {"menu_id", 23}, {"recipe_id", 54}}, m_core,
                                        m_bench->env(), m_pages, m_services, m_root);
        QFuture<void> done = action.run();
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 20000);
        QVERIFY(!done.isCanceled());
        QCOMPARE(waiter.asked, QStringList{"modifiers to save"});
        QCOMPARE(m_core->names().last(), QStringLiteral("change_receipt_item_recipe"));
        QCOMPARE(m_core->argsBesidesOrder("change_receipt_item_recipe"),
                 (QJsonObject{{"receipt_item_uuid", item}, {"mod_items", QJsonObject{{"modItems", QJsonArray()}}}}));
        QCOMPARE(sauces(), 0);
        QCoreApplication::processEvents();
        QVERIFY(m_dialog->shown.isEmpty());
    }

    void keypadPrices_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<qint64>("kopecks");
        QTest::newRow("comma") << "99,90" << false << qint64(9990);
        QTest::newRow("point") << "99.9" << false << qint64(9990);
        QTest::newRow("half a kopeck rounds away from zero") << "10,125" << false << qint64(1013);
        QTest::newRow("whole roubles") << "7" << false << qint64(700);
        QTest::newRow("not a number") << "abc" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("percent mode takes kopecks as typed") << "12.7" << true << qint64(12);
    }

    void keypadPrices()
    {
        QFETCH(QString, typed);
        QFETCH(bool, percent);
        QTEST(CreateReceiptItemAction::typedPrice(typed, percent), "kopecks");
    }

    // The keypad starts in roubles, so accepting it unchanged keeps the price.
    void keypadStartsInRoubles()
    {
        for (const qint64 kopecks : {qint64(25000), qint64(5), qint64(0), qint64(123456)})
            QCOMPARE(CreateReceiptItemAction::typedPrice(CreateReceiptItemAction::priceText(kopecks), false), kopecks);
        QCOMPARE(CreateReceiptItemAction::priceText(25000), QStringLiteral("250,00"));
        QCOMPARE(CreateReceiptItemAction::priceText(5), QStringLiteral("0,05"));
    }

};

QTEST_MAIN(TestAddItem)
#include "tst_additem.moc"
