#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <optional>

class LogicService;
class MathCoreService;
class Menu;
class MenuPage;
struct LinePrice;

// Adds one menu position to the open order, from a menu tile or a promotion card. Depending on the
// position it first asks for a recipe, modifiers, a weight, a keg, a free price, or warns that the
// marking code is scanned later, then hands everything to the "create_receipt_item" flow, which
// applies the order's rules.
//
// The dialogs are shared by every action of the menu page: the add hears a dialog only while it holds
// the claim it took to open it, and another action's claim of that dialog ends the add as the dialog's
// cancel does. An add left waiting (a keg not chosen yet on the taps view) ends when another add
// starts or the menu page is left, so a later answer never adds a second item or another item's
// choices. An add that another add, the page's leaving or another order opened overtakes on its way
// to a dialog (its menu row, recipes, modifiers or kegs still being read) ends where it would ask,
// without asking: its dialog never opens over the page shown next, nor beside the later add's; and
// one whose order is no longer open sends nothing.
class CreateReceiptItemAction : public IEditOrderAction
{
    Q_OBJECT
public:
    CreateReceiptItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                            const PageServices &services, QObject *root);
    ~CreateReceiptItemAction() override;

    QFuture<void> run() override;

    // The keypad's starting text of a price in kopecks: roubles with two decimals after a comma.
    static QString priceText(qint64 kopecks);
    // The kopecks of an accepted keypad text: roubles, rounded half away from zero at the kopeck; a
    // whole number of kopecks in percent mode; 0 for a text that is no number.
    static qint64 typedPrice(const QString &typed, bool isPercent);

public slots:
    void runKeg();
    void runSimple();
    void createReceiptItem(int recipeId);
    void reject();
    void modifAccepted();
    void bulkAddClicked(double count);
    void addKegClicked(QString kegUuid, double quantity);
    void markcodeLaterAccepted();
    void runRecipeChange();
    void runFreePrice();

private:
    // What overtook the add while it waited on no dialog. A later add outweighs the page's leaving: the
    // page's dialogs and taps are that add's then, while after a leave alone they are no one's.
    enum class Overtaken { No, PageLeft, LaterAdd };
    // How a dispatch ends on success or failure besides the common steps.
    enum class Path { Plain, Keg, Marking };

    // What the menu row tells of the position: its price, whether the waiter types the price, and the code
    // of its fiscal payment object where it names one.
    struct MenuRow
    {
        qint64 price = 0;
        bool isFreePrice = false;
        std::optional<int> paymentObject;
    };
    // Read on the pool, where its queries wait.
    static MenuRow readMenuRow(LogicService *logic, int menuId);
    // Goes on from the row: the free-price keypad or the kind of item.
    void prepare(const MenuRow &row);
    void runByKind();
    void openWeightDialog();
    void openFreePriceKeypad();
    void openMarkingNotice();
    void loadModifiers();
    LinePrice priceInfo(const Menu &menu) const;

    void dispatchAdd(const QJsonObject &args, Path path);
    QJsonObject withPromotionArgs(QJsonObject args) const;
    void refreshRewards() const;
    // Shows the failure of a step and ends the action.
    void fail(const QString &message, const QString &description);

    void overtakenBy(Overtaken cause) { m_overtaken = std::max(m_overtaken, cause); }
    // Ends the add, true, when it has been overtaken or its order is no longer the open one; called where it
    // would next ask the waiter, before it sets up anything of the page for that.
    bool endIfOvertaken();

    // Takes `dialog` for the add, which waits on it then: another action's claim ends the add as its cancel.
    void claim(SharedDialog &dialog);
    // Whether the add waits on one of the page's dialogs.
    bool isWaiting() const;

    int m_menuId;
    QString m_measurement;
    bool m_isBulk;
    bool m_isMod;
    int m_paymentObject;
    QString m_saleSpecification;
    QJsonObject m_promotionArgs;
    double m_quantity = 0;
    int m_recipeId = 0;
    // Kopecks; the menu row's price, or the price the waiter typed.
    qint64 m_freePrice = 0;

    MenuPage *m_menuPage;
    MathCoreService *m_mathCore;
    SharedDialog m_recipes;
    SharedDialog m_modifiers;
    SharedDialog m_weight;
    SharedDialog m_kegs;
    SharedDialog m_keypad;
    SharedDialog m_marking;
    Overtaken m_overtaken = Overtaken::No;
};
