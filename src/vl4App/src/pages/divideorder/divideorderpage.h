#pragma once

#include "base/ipage.h"
#include "dialogs/dividequantitydialogbinding.h"
#include "divideorderviewmodel.h"
#include "divideselection.h"
#include "logic/receiptitemrow.h"
#include "models/entity/order.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptitemrecipechange.h"

#include <QFuture>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>

class AppEnv;
class MathCoreService;
class OrderLogic;
class PointConfig;
class ReceiptItemViewLogic;

// The division screen's controller: the open order's movable items in the rows of its bill, the
// waiter's choice of what moves to a new order (whole rows, or a count of a row of single units
// through the quantity dialog), and the money of the moving part as it will stand after the
// division. The confirmation action reads the choice from here and reserves the new order's uuid.
class DivideOrderPage : public IPage
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(DivideOrderViewModel *orderViewModel READ orderViewModel CONSTANT FINAL)
    Q_PROPERTY(DivideQuantityDialogBinding *quantityDialogBinding READ quantityDialogBinding CONSTANT FINAL)
    Q_PROPERTY(int orderTotal READ orderTotal NOTIFY orderTotalChanged FINAL)
    Q_PROPERTY(int targetTotal READ targetTotal NOTIFY targetTotalChanged FINAL)
    Q_PROPERTY(bool canDivide READ canDivide NOTIFY canDivideChanged FINAL)
    Q_PROPERTY(bool pageEnabled READ pageEnabled WRITE setPageEnabled NOTIFY pageEnabledChanged FINAL)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged FINAL)
public:
    // The order being divided as it was read for the screen.
    struct Loaded
    {
        QList<ReceiptItemRow> rows;
        QList<ReceiptItem> items;
        QList<ReceiptItemRecipeChange> recipeChanges;
        QList<Receipt> receipts;
        Order order;
    };

    DivideOrderPage(AppEnv *env, const PageServices &services, QObject *parent = nullptr);
    ~DivideOrderPage() override;

    DivideOrderViewModel *orderViewModel() { return &m_orderViewModel; }
    DivideQuantityDialogBinding *quantityDialogBinding() { return &m_quantityDialogBinding; }
    // The stored totals of the order's movable items.
    int orderTotal() const;
    // What the chosen items will carry after the division: the amount the division is asked to move.
    int targetTotal() const;
    bool canDivide() const;
    bool pageEnabled() const { return !pageLock()->isHeld(); }
    // Both announce every write, also of the value held.
    void setPageEnabled(bool enabled);
    bool busy() const { return m_busy; }
    void setBusy(bool busy);

    // The refusal of a choice that moves part of a promotion; empty when the choice may be divided.
    QString validationMessage() const;
    QJsonArray selectedUuids() const;
    // Reads the order again; the future ends once the result was applied or dropped, or the
    // failure logged.
    QFuture<void> load();

    const QString &orderUuid() const { return m_orderUuid; }
    // Reserved for the new order by the confirmation, so that a retry of one division reuses it.
    QString newOrderUuid;

signals:
    void orderTotalChanged();
    void targetTotalChanged();
    void canDivideChanged();
    void pageEnabledChanged();
    void busyChanged();
    // Emitted by the confirmation once the items have moved: the screen is then left.
    void divideFinished();

public slots:
    void enabled() override;
    void disabled() override;
    void orderRowClicked(int row);
    void quantityApplied(QString text);

private:
    // Runs on a pool thread, on the values given: the core's services may be going meanwhile.
    static Loaded read(const ReceiptItemViewLogic &bill, OrderLogic order, const PointConfig &config);
    void apply(const Loaded &loaded);
    void forget();
    void recompute();

    MathCoreService *m_mathCoreService;
    bool m_busy = false;
    DivideOrderViewModel m_orderViewModel;
    DivideQuantityDialogBinding m_quantityDialogBinding;
    DivideSelection m_selection;
    Loaded m_loaded;
    QString m_orderUuid;
    int m_loadGeneration = 0;
    QString m_pendingKey;
};
