#pragma once

#include "base/ipage.h"
#include "dialogs/causedialogbinding.h"
#include "dialogs/comboboxdialogbinding.h"
#include "dialogs/statusdialogbinding.h"
#include "pages/order/models/filterorderviewmodel.h"
#include "pages/order/models/orderstatusview.h"
#include "pages/order/models/tableviewmodel.h"

#include <QObject>
#include <QQmlEngine>

class AppEnv;
class OrderViewModel;
class QmlAppEnv;

// The order list screen's controller: the shift's orders narrowed by term and status, the status
// chips with their counts, the hall's tables and the dialogs of the order actions. The screen
// calls enabled() when it is shown and disabled() when it goes; the shared order list stays
// active on other screens. pageEnabled is false while an order action runs; the screen takes no
// touch then.
class OrderPage : public IPage
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int viewTables READ viewTables NOTIFY viewTablesChanged FINAL)
    Q_PROPERTY(FilterOrderViewModel *filterOrderViewModel READ filterOrderViewModel CONSTANT FINAL)
    Q_PROPERTY(OrderStatusView *orderStatusView READ orderStatusView CONSTANT FINAL)
    Q_PROPERTY(int allLocalOrdersCount READ allLocalOrdersCount NOTIFY allLocalOrdersCountChanged FINAL)
    Q_PROPERTY(bool hasActiveStatuses READ hasActiveStatuses NOTIFY hasActiveStatusesChanged FINAL)
    Q_PROPERTY(TableViewModel *tableViewModel READ tableViewModel CONSTANT FINAL)
    Q_PROPERTY(bool pageEnabled READ pageEnabled WRITE setPageEnabled NOTIFY pageEnabledChanged FINAL)
    Q_PROPERTY(CauseDialogBinding *causeDialogBinding READ causeDialogBinding CONSTANT FINAL)
    Q_PROPERTY(StatusDialogBinding *statusDialogBinding READ statusDialogBinding CONSTANT FINAL)
    Q_PROPERTY(ComboBoxDialogBinding *comboBoxDialogBinding READ comboBoxDialogBinding CONSTANT FINAL)
public:
    OrderPage(QmlAppEnv *qmlEnv, AppEnv *env, const PageServices &services, QObject *parent = nullptr);
    ~OrderPage() override;

    // The point's "is_module_tables" switch as 1 or 0.
    int viewTables() const;
    FilterOrderViewModel *filterOrderViewModel() { return &m_filterOrderViewModel; }
    OrderStatusView *orderStatusView() { return &m_orderStatusView; }
    int allLocalOrdersCount() const { return m_orderStatusView.allOrderCount(); }
    bool hasActiveStatuses() const { return m_orderStatusView.rowCount() != 0; }
    TableViewModel *tableViewModel() { return &m_tableViewModel; }
    bool pageEnabled() const { return !pageLock()->isHeld(); }
    // Announces every write, also of the value held.
    void setPageEnabled(bool enabled);
    CauseDialogBinding *causeDialogBinding() { return &m_causeDialogBinding; }
    StatusDialogBinding *statusDialogBinding() { return &m_statusDialogBinding; }
    ComboBoxDialogBinding *comboBoxDialogBinding() { return &m_comboBoxDialogBinding; }

signals:
    void viewTablesChanged();
    void allLocalOrdersCountChanged();
    void hasActiveStatusesChanged();
    void pageEnabledChanged();
    // Emitted by the actions that open or create an order once it is selected: the root window then
    // shows the order editor.
    void orderClicked();

public slots:
    void enabled() override;
    void disabled() override;

private:
    PageServices m_services;
    FilterOrderViewModel m_filterOrderViewModel;
    OrderViewModel *m_orderViewModel;
    OrderStatusView m_orderStatusView;
    TableViewModel m_tableViewModel;
    CauseDialogBinding m_causeDialogBinding;
    StatusDialogBinding m_statusDialogBinding;
    ComboBoxDialogBinding m_comboBoxDialogBinding;
};
