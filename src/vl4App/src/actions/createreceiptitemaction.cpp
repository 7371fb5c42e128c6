#include "actions/createreceiptitemaction.h"

#include "actions/actionending.h"
#include "actions/orderdangerousoperationexception.h"
#include "appcore/iappcore.h"
#include "logic/lineprice.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/menulogic.h"
#include "logic/nomenclaturelogic.h"
#include "models/entity/kktpaymentobject.h"
#include "pages/menu/menupage.h"
#include "pages/pages.h"
#include "pages/pageservices.h"
#include "services/env/appenv.h"
#include "shared/alivecontinuation.h"

#include <QJsonArray>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent>

#include "moneyformatter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kFlow = QStringLiteral("create_receipt_item");

// Positions whose fiscal payment object asks for a marking code.
constexpr int kMarkedGoods = 31;
constexpr int kMarkedExcise = 33;

// The adds alive on the GUI thread, so that a new one ends those still waiting on a dialog.
QSet<CreateReceiptItemAction *> &liveAdds()
{
    static QSet<CreateReceiptItemAction *> adds;
    return adds;
}

// Closes the marking notice at the end of the add whose "continue" it showed, unless another add has claimed it
// since: the waiter closed it while the flow ran and tapped another marked dish, and the notice open now asks
// about that one.
void closeMarkingNotice(RequiredScanDialogBinding *notice)
{
    if (!DialogClaim::isClaimed(notice))
        notice->close();
}

} // namespace

CreateReceiptItemAction::CreateReceiptItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                                 const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root),
      m_menuId(args.value(QStringLiteral("menu_id")).toInt()),
      m_measurement(args.value(QStringLiteral("measurement")).toString()),
      m_isBulk(args.value(QStringLiteral("is_bulk")).toBool()),
      m_isMod(args.value(QStringLiteral("is_mod")).toBool()),
      m_paymentObject(args.value(QStringLiteral("payment_object")).toInt()),
      m_saleSpecification(args.value(QStringLiteral("sale_specification")).toString()),
      m_promotionArgs{{QStringLiteral("have_discount"), args.value(QStringLiteral("have_discount")).toBool()},
                      {QStringLiteral("have_reward"), args.value(QStringLiteral("have_reward")).toBool()},
                      {QStringLiteral("n_plus_one_qtys"), args.value(QStringLiteral("n_plus_one_qtys")).toArray()},
                      {QStringLiteral("discount_id"), args.value(QStringLiteral("discount_id")).toInt()}},
      m_menuPage(pages.menuPage), m_mathCore(services.mathCoreService),
      m_recipes(m_menuPage->recipeDialogBinding(), this), m_modifiers(m_menuPage->modDialogBinding(), this),
      m_weight(m_menuPage->bulkDialog(), this), m_kegs(m_menuPage->selectKegDialogBinding(), this),
      m_keypad(m_menuPage->discountNumpadDialogBinding(), this),
      m_marking(m_menuPage->requiredScanDialogBinding(), this)
{
    liveAdds().insert(this);

    // A cancel closes what the add holds and ends it; an answer is taken once, by the add holding the dialog.
    const auto cancelOf = [this](SharedDialog &dialog) {
        return [this, &dialog]() {
            if (dialog.isHeld())
                reject();
        };
    };
    ModDialogBinding *mods = m_menuPage->modDialogBinding();
    connect(mods, &IDialogBinding::accepted, this, [this]() {
        if (!m_modifiers.isHeld())
            return;
        m_modifiers.release();
        modifAccepted();
    });
    connect(mods, &IDialogBinding::rejected, this, cancelOf(m_modifiers));
    DiscountNumpadDialogBinding *keypad = m_menuPage->discountNumpadDialogBinding();
    connect(keypad, &IDialogBinding::accepted, this, [this]() {
        if (m_keypad.isHeld())
            runFreePrice();
    });
    connect(keypad, &IDialogBinding::rejected, this, cancelOf(m_keypad));
    RecipeDialogBinding *recipes = m_menuPage->recipeDialogBinding();
    connect(recipes, &RecipeDialogBinding::clicked, this, [this](int recipeId) {
        if (m_recipes.isHeld())
            createReceiptItem(recipeId);
    });
    connect(recipes, &IDialogBinding::rejected, this, cancelOf(m_recipes));
    BulkDialogBinding *weight = m_menuPage->bulkDialog();
    connect(weight, &BulkDialogBinding::addClicked, this, [this](double count) {
        if (m_weight.isHeld())
            bulkAddClicked(count);
    });
    connect(weight, &IDialogBinding::rejected, this, cancelOf(m_weight));
    RequiredScanDialogBinding *marking = m_menuPage->requiredScanDialogBinding();
    connect(marking, &IDialogBinding::accepted, this, [this]() {
        if (!m_marking.isHeld())
            return;
        // The notice stays until the add ends (see dispatchAdd()).
        m_marking.release();
        markcodeLaterAccepted();
    });
    connect(marking, &IDialogBinding::rejected, this, cancelOf(m_marking));
    SelectKegDialogBinding *kegs = m_menuPage->selectKegDialogBinding();
    connect(kegs, &SelectKegDialogBinding::addClicked, this, [this](const QString &kegUuid, double quantity) {
        if (!m_kegs.isHeld())
            return;
        m_kegs.release();
        addKegClicked(kegUuid, quantity);
    });
    connect(kegs, &IDialogBinding::rejected, this, cancelOf(m_kegs));
    // Leaving the menu page ends an add still waiting there, and one still on its way to a dialog where
    // it would open it.
    connect(m_menuPage, &MenuPage::pageLeft, this, [this]() {
        if (isWaiting())
            reject();
        else
            overtakenBy(Overtaken::PageLeft);
    });
}

CreateReceiptItemAction::~CreateReceiptItemAction()
{
    liveAdds().remove(this);
}

bool CreateReceiptItemAction::endIfOvertaken()
{
    if (m_overtaken == Overtaken::No && isOrderOpen())
        return false;
    // No dialog of the add is open: those it opened were answered and closed. The taps stop reloading, as
    // when a waiting add ends with the page; after a later add they are that add's to show.
    if (m_overtaken != Overtaken::LaterAdd)
        m_menuPage->tapKegViewModel()->setActive(false);
    finishAction();
    return true;
}

void CreateReceiptItemAction::claim(SharedDialog &dialog)
{
    dialog.claim([this]() { reject(); });
}

bool CreateReceiptItemAction::isWaiting() const
{
    for (const SharedDialog *dialog : {&m_recipes, &m_modifiers, &m_weight, &m_kegs, &m_keypad, &m_marking}) {
        if (dialog->isHeld())
            return true;
    }
    return false;
}

QString CreateReceiptItemAction::priceText(qint64 kopecks)
{
    const QString sign = kopecks < 0 ? QStringLiteral("-") : QString();
    const qint64 amount = kopecks < 0 ? -kopecks : kopecks;
    return QStringLiteral("%1%2,%3").arg(sign).arg(amount / 100).arg(amount % 100, 2, 10, QLatin1Char('0'));
}

qint64 CreateReceiptItemAction::typedPrice(const QString &typed, bool isPercent)
{
    // The flow refuses a price out of range: one refused here is sent as beyond the largest.
    return MoneyFormatter::typedAmount(typed, isPercent).value_or(MoneyFormatter::MaxAmount + 1);
}

QFuture<void> CreateReceiptItemAction::run()
{
    promise.start();
    // An add still waiting on the taps view or a dialog is over: this tap starts anew. One still on its way
    // to a dialog ends where it would open it; one that asks nothing more goes on.
    for (CreateReceiptItemAction *other : liveAdds()) {
        if (other == this)
            continue;
        if (other->isWaiting()) {
            other->reject();
        } else {
            other->overtakenBy(Overtaken::LaterAdd);
        }
    }
    // The menu row is read on the pool; the add goes on, or ends with the failure shown, here, on the thread
    // the action lives and ends on.
    LogicService *logic = logicService;
    const int menuId = m_menuId;
    QFuture<MenuRow> row =
        QtConcurrent::run(QThreadPool::globalInstance(), [logic, menuId]() { return readMenuRow(logic, menuId); });
    endOnFailure(thenLaterWhileAlive(row, this, [this](const MenuRow &read) { prepare(read); }), []() {});
    return promise.future();
}

CreateReceiptItemAction::MenuRow CreateReceiptItemAction::readMenuRow(LogicService *logic, int menuId)
{
    const MenuLogic item = logic->menuLogic(menuId);
    const Menu menu = item.menu().result();
    MenuRow row;
    row.price = menu.price();
    row.isFreePrice = menu.is_free_price();
    // The menu grid hands over the id of the position's payment object, not its code: whether it is
    // sold with a marking code is read from the payment object of the position itself.
    if (menu.kkt_payment_object_id() != 0) {
        const KktPaymentObject object = item.kktPaymentObject().result();
        if (object.id != 0)
            row.paymentObject = object.system_code;
    }
    return row;
}

void CreateReceiptItemAction::prepare(const MenuRow &row)
{
    m_freePrice = row.price;
    if (row.paymentObject)
        m_paymentObject = *row.paymentObject;
    if (row.isFreePrice) {
        openFreePriceKeypad();
        return;
    }
    runByKind();
}

void CreateReceiptItemAction::runByKind()
{
    if (m_saleSpecification == QLatin1String("keg_alcohol") || m_saleSpecification == QLatin1String("keg_non_alcohol"))
        runKeg();
    else if (m_paymentObject == kMarkedGoods
             || (m_paymentObject == kMarkedExcise && m_saleSpecification != QLatin1String("strong_alcohol")))
        openMarkingNotice();
    else
        runSimple();
}

void CreateReceiptItemAction::runSimple()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, "runSimple", Qt::QueuedConnection);
        return;
    }
    RecipeViewModel *recipes = m_menuPage->recipeViewModel();
    QFuture<void> chain = thenWhileAlive(recipes->update(m_menuId), this, [this, recipes]() {
        const int rows = recipes->rowCount();
        if (rows >= 2) {
            if (endIfOvertaken())
                return;
            claim(m_recipes);
            m_recipes.open();
        } else {
            createReceiptItem(rows == 1 ? recipes->rowAt(0).id : 0);
        }
    });
    // A failed load is shown; one given up for another item's ends the add silently.
    endOnFailure(chain, []() {});
}

void CreateReceiptItemAction::createReceiptItem(int recipeId)
{
    const QJsonObject plain{{QStringLiteral("id"), m_menuId},
                            {QStringLiteral("recipe_id"), recipeId},
                            {QStringLiteral("qty"), 1},
                            {QStringLiteral("measurement"), m_measurement},
                            {QStringLiteral("is_mod"), m_isMod},
                            {QStringLiteral("is_bulk"), m_isBulk},
                            {QStringLiteral("free_price"), m_freePrice}};
    m_recipeId = recipeId;
    m_recipes.close();
    if (m_isMod) {
        if (!m_isBulk && recipeId != 0) {
            loadModifiers();
            return;
        }
    } else if (!m_isBulk) {
        dispatchAdd(plain, Path::Plain);
        return;
    }
    openWeightDialog();
}

void CreateReceiptItemAction::reject()
{
    m_modifiers.close();
    m_recipes.close();
    m_menuPage->tapKegViewModel()->setActive(false);
    finishAction();
}

// Modifiers.

LinePrice CreateReceiptItemAction::priceInfo(const Menu &menu) const
{
    const Nomenclature nomenclature = logicService->nomenclatureLogic(menu.nomenclature_id()).nomenclature().result();
    const QJsonArray quantities = m_promotionArgs.value(QStringLiteral("n_plus_one_qtys")).toArray();
    const bool haveDiscount = m_promotionArgs.value(QStringLiteral("have_discount")).toBool();
    const Order order = env->order.get();
    const bool reward = m_mathCore->isNPlusOneFreeItemForOrder(order, menu, m_recipeId, haveDiscount, quantities);
    const double quantity = m_quantity == 0 ? 1.0 : m_quantity;
    return m_mathCore->itemPrices(menu, nomenclature.type, m_recipeId, quantity, int(m_freePrice), reward);
}

void CreateReceiptItemAction::loadModifiers()
{
    // The modifier choice is the page's, shared with a later add: an add overtaken on this path ends
    // before it sets the choice up, whether or not its recipe turns out to have modifiers. Set up, the
    // choice goes with the modifier dialog, so the dialog is claimed from then on.
    if (endIfOvertaken())
        return;
    // The menu row and the price are worked out on the pool, never on the GUI thread; the choices are
    // then set up for that price. Nothing of the add changes until the choices are there.
    QFuture<LinePrice> priced = QtConcurrent::run(QThreadPool::globalInstance(), [this]() {
        return priceInfo(logicService->menuLogic(m_menuId).menu().result());
    });
    QFuture<void> chain = unwrapOnce(thenWhileAlive(priced, this, [this](const LinePrice &price) {
                              if (endIfOvertaken())
                                  return QtFuture::makeReadyFuture();
                              claim(m_modifiers);
                              return m_menuPage->recipeChangeViewModel()->filterByMenuId(m_menuId, m_recipeId,
                                                                                         QString(), price);
                          }));
    endOnFailure(thenWhileAlive(chain, this, [this]() { runRecipeChange(); }), []() {});
}

void CreateReceiptItemAction::runRecipeChange()
{
    // Another action took the choice over while it was being set up: this add has ended.
    if (promise.future().isFinished())
        return;
    if (endIfOvertaken())
        return;
    QJsonObject args{{QStringLiteral("id"), m_menuId},
                     {QStringLiteral("recipe_id"), m_recipeId},
                     {QStringLiteral("qty"), m_quantity == 0 ? 1.0 : m_quantity},
                     {QStringLiteral("measurement"), m_measurement},
                     {QStringLiteral("is_mod"), m_isMod},
                     {QStringLiteral("is_bulk"), m_isBulk},
                     {QStringLiteral("free_price"), m_freePrice}};
    if (m_menuPage->recipeChangeViewModel()->rowCount() != 0) {
        ModDialogBinding *mods = m_menuPage->modDialogBinding();
        mods->setIsCreateItem(true);
        m_modifiers.open();
        return;
    }
    m_modifiers.release();
    args.insert(QStringLiteral("is_mod"), false);
    dispatchAdd(args, Path::Plain);
}

void CreateReceiptItemAction::modifAccepted()
{
    RecipeChangeViewModel *choices = m_menuPage->recipeChangeViewModel();
    const QString missing = choices->missingRequiredGroup();
    if (!missing.isEmpty()) {
        showStatus(tr("Выберите модификатор"), tr("Модификатор «%1» обязателен для этой позиции").arg(missing));
        finishAction();
        return;
    }
    if (m_quantity == 0)
        m_quantity = 1;
    dispatchAdd({{QStringLiteral("id"), m_menuId},
                 {QStringLiteral("recipe_id"), m_recipeId},
                 {QStringLiteral("qty"), m_quantity},
                 {QStringLiteral("mod_items"), choices->modItems()},
                 {QStringLiteral("is_mod"), m_isMod},
                 {QStringLiteral("free_price"), m_freePrice}},
                Path::Plain);
}

// Weighed items.

void CreateReceiptItemAction::openWeightDialog()
{
    if (endIfOvertaken())
        return;
    claim(m_weight);
    BulkDialogBinding *weight = m_menuPage->bulkDialog();
    weight->setWeight(1.0);
    weight->setCurrency(m_measurement);
    m_weight.open();
}

void CreateReceiptItemAction::bulkAddClicked(double count)
{
    m_weight.close();
    m_quantity = count;
    if (m_isMod && m_recipeId != 0) {
        loadModifiers();
        return;
    }
    dispatchAdd({{QStringLiteral("id"), m_menuId},
                 {QStringLiteral("recipe_id"), m_recipeId},
                 {QStringLiteral("qty"), count},
                 {QStringLiteral("is_mod"), m_isMod},
                 {QStringLiteral("free_price"), m_freePrice}},
                Path::Plain);
}

// Kegs.

void CreateReceiptItemAction::runKeg()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, "runKeg", Qt::QueuedConnection);
        return;
    }
    // The taps view is the page's: an overtaken add neither filters it nor waits on it.
    if (endIfOvertaken())
        return;
    TapKegViewModel *kegs = m_menuPage->tapKegViewModel();
    QFuture<void> chain = thenWhileAlive(kegs->filterByMenuId(m_menuId), this, [this, kegs]() {
        if (endIfOvertaken())
            return;
        SelectKegDialogBinding *dialog = m_menuPage->selectKegDialogBinding();
        const int rows = kegs->rowCount();
        claim(m_kegs);
        if (rows == 0) {
            emit dialog->showEmptyRequested();
        } else if (rows == 1) {
            QVariantMap keg;
            const QModelIndex first = kegs->index(0, 0);
            const QHash<int, QByteArray> roles = kegs->roleNames();
            for (auto role = roles.cbegin(); role != roles.cend(); ++role)
                keg.insert(QString::fromLatin1(role.value()), first.data(role.key()));
            emit dialog->showRequested(keg);
        }
        // With more kegs the taps view lists them; a tap there opens the keg dialog.
    });
    endOnFailure(chain, []() {});
}

void CreateReceiptItemAction::addKegClicked(QString kegUuid, double quantity)
{
    dispatchAdd({{QStringLiteral("id"), m_menuId}, {QStringLiteral("qty"), quantity}, {QStringLiteral("keg_uuid"), kegUuid}},
                Path::Keg);
}

// Free price.

void CreateReceiptItemAction::openFreePriceKeypad()
{
    if (endIfOvertaken())
        return;
    claim(m_keypad);
    // The keypad edits roubles: the accepted text is read as roubles.
    m_menuPage->discountNumpadDialogBinding()->fill({.type = QStringLiteral("free_price"),
                                                     .title = tr("Свободная цена"),
                                                     .cash = priceText(m_freePrice),
                                                     .currentPrice = int(m_freePrice),
                                                     .isOnlyPriceInput = true});
    m_keypad.open();
}

void CreateReceiptItemAction::runFreePrice()
{
    DiscountNumpadDialogBinding *keypad = m_menuPage->discountNumpadDialogBinding();
    m_freePrice = typedPrice(keypad->cash(), keypad->isPercent());
    m_keypad.close();
    runByKind();
}

// Marked items.

void CreateReceiptItemAction::openMarkingNotice()
{
    if (endIfOvertaken())
        return;
    claim(m_marking);
    RequiredScanDialogBinding *notice = m_menuPage->requiredScanDialogBinding();
    notice->setText(tr("После добавления позиции необходимо отсканировать маркировку на терминале оплаты"));
    notice->setEnabledSkipScan(true);
    m_marking.open();
}

void CreateReceiptItemAction::markcodeLaterAccepted()
{
    dispatchAdd({{QStringLiteral("id"), m_menuId},
                 {QStringLiteral("qty"), 1},
                 {QStringLiteral("measurement"), m_measurement},
                 {QStringLiteral("is_mod"), m_isMod},
                 {QStringLiteral("is_bulk"), m_isBulk},
                 {QStringLiteral("free_price"), m_freePrice},
                 {QStringLiteral("markcode_later"), true}},
                Path::Marking);
}

// The flow.

QJsonObject CreateReceiptItemAction::withPromotionArgs(QJsonObject args) const
{
    for (auto it = m_promotionArgs.constBegin(); it != m_promotionArgs.constEnd(); ++it)
        args.insert(it.key(), it.value());
    return args;
}

void CreateReceiptItemAction::refreshRewards() const
{
    if (m_promotionArgs.value(QStringLiteral("have_discount")).toBool()
        || m_promotionArgs.value(QStringLiteral("have_reward")).toBool())
        m_menuPage->rewardsMenuViewModel()->updateEnabled();
}

void CreateReceiptItemAction::fail(const QString &message, const QString &description)
{
    showStatus(message, description);
    finishAction();
}

void CreateReceiptItemAction::dispatchAdd(const QJsonObject &args, Path path)
{
    const auto settle = [this, path](QFuture<FlowResult> done) {
        const auto pathEnd = [this, path](bool added) {
            if (path == Path::Marking)
                closeMarkingNotice(m_menuPage->requiredScanDialogBinding());
            // After a later add the taps view is that add's: it may list the kegs it waits on.
            if (path == Path::Keg && added && m_overtaken != Overtaken::LaterAdd)
                m_menuPage->tapKegViewModel()->setActive(false);
        };
        try {
            done.waitForFinished();
        } catch (const OrderDangerousOperationException &) {
            pathEnd(false);
            finishAction();
            return;
        } catch (const AppException &e) {
            pathEnd(false);
            fail(e.message(), e.description());
            return;
        } catch (...) {
            pathEnd(false);
            fail(AppException().message(), QString());
            return;
        }
        pathEnd(true);
        refreshRewards();
        finishAction();
    };
    // The end is taken on the application's thread, whatever the path: ended on the worker thread that
    // ran the flow, it finished the action's promise inside the flow future's own continuation, and
    // adds in quick succession left the worker threads waiting on each other for good.
    onCanceledWhileAlive(thenWhileAlive(dispatchOnOrder(kFlow, onThisOrder(withPromotionArgs(args))), this, settle), this, [this, path]() {
        if (path == Path::Marking)
            closeMarkingNotice(m_menuPage->requiredScanDialogBinding());
        finishAction();
    });
}
