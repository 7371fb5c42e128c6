/*
 * Offers the shift data to QML as read-only properties: two hand out view models that live as long
 * as the page, and the others pair a getter with a notify signal. Most getters return a cached
 * member or a figure kept by a member view model; the access right is asked of its service at each
 * read. The private slots refill the cached members and emit the matching signals, so a member
 * changed without its signal would leave the bindings stale. Work for the personal section and for
 * the general section runs independently, each with its own way of dropping outdated results.
 */
#pragma once

#include "base/ipage.h"
#include "models/personalshiftmodel.h"
#include "models/shifttransactionstatsviewmodel.h"
#include "models/statsdepartmentviewmodel.h"
#include "models/statspaymentviewmodel.h"
#include "pages/order/models/receiptamountviewmodel.h"
#include "services/env/tableset.h"

#include <QJSValue>
#include <QJsonObject>
#include <QQmlEngine>

// Forward declarations are enough here, since these classes appear only as pointers or inside the
// return type of a declared method.
class Shift;
class ShiftModel;
class UserAccessService;
class UserModel;

// The shift screen's controller: the signed-in waiter's latest personal shift with its report,
// whether a personal shift can be opened or closed, and a section on the general shift (or on a
// shift chosen with selectShift) with its totals and department report. It changes no data: the
// screen runs the shift flows and the page follows their effect through the environment.
class ShiftPage : public IPage
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(StatsPaymentViewModel *statsPaymentViewModel READ statsPaymentViewModel CONSTANT FINAL)
    Q_PROPERTY(StatsDepartmentViewModel *statsDepartmentViewModel READ statsDepartmentViewModel CONSTANT FINAL)
    Q_PROPERTY(int replenishReceiptAmount READ replenishReceiptAmount NOTIFY replenishReceiptAmountChanged FINAL)
    Q_PROPERTY(int receiptCount READ receiptCount NOTIFY receiptCountChanged FINAL)
    Q_PROPERTY(int orderCount READ orderCount NOTIFY orderCountChanged FINAL)
    Q_PROPERTY(int expense READ expense NOTIFY expenseChanged FINAL)
    Q_PROPERTY(int replenishment READ replenishment NOTIFY replenishmentChanged FINAL)
    Q_PROPERTY(QJsonObject shiftStatistic READ shiftStatistic NOTIFY shiftStatisticChanged FINAL)
    Q_PROPERTY(bool userAccessOpenPersonalShift READ userAccessOpenPersonalShift NOTIFY
                   userAccessOpenPersonalShiftChanged FINAL)
    Q_PROPERTY(QString personalReportShiftUuid READ personalReportShiftUuid NOTIFY personalReportShiftUuidChanged FINAL)
    Q_PROPERTY(QJsonObject personalShiftStatistic READ personalShiftStatistic NOTIFY personalShiftStatisticChanged FINAL)
    Q_PROPERTY(bool isClosedPersonalReportShift READ isClosedPersonalReportShift NOTIFY
                   isClosedPersonalReportShiftChanged FINAL)
    Q_PROPERTY(bool visiblePersonalReport READ visiblePersonalReport NOTIFY visiblePersonalReportChanged FINAL)
    Q_PROPERTY(int personalRevenue READ personalRevenue NOTIFY personalRevenueChanged FINAL)
    Q_PROPERTY(int personalReceiptCount READ personalReceiptCount NOTIFY personalReceiptCountChanged FINAL)
    Q_PROPERTY(int personalOrderCount READ personalOrderCount NOTIFY personalOrderCountChanged FINAL)
    Q_PROPERTY(bool isClosedShift READ isClosedShift NOTIFY isClosedShiftChanged FINAL)
    Q_PROPERTY(bool isOpenPersonalShift READ isOpenPersonalShift NOTIFY isOpenPersonalShiftChanged FINAL)
public:
    // The environment must outlive the page, which keeps pointers to its shift and user models and
    // connects to its values.
    ShiftPage(AppEnv *env, const PageServices &services, QObject *parent = nullptr);

    // Returns the address of a member, so the pointer stays the same for the page's whole life and
    // the property can be CONSTANT.
    StatsPaymentViewModel *statsPaymentViewModel() { return &m_statsPaymentViewModel; }
    StatsDepartmentViewModel *statsDepartmentViewModel() { return &m_statsDepartmentViewModel; }
    // No property is declared for this model, so it is reached from C++ code through this getter.
    PersonalShiftModel *personalShiftModel() { return &m_personalShiftModel; }
    // This getter and the four after it cache nothing: they read the member models, whose changed
    // signals the constructor relays as the page's own.
    int replenishReceiptAmount() const { return m_receiptAmountViewModel.replenishReceiptAmount(); }
    int receiptCount() const { return m_receiptAmountViewModel.receiptCount(); }
    int orderCount() const { return m_receiptAmountViewModel.orderCount(); }
    int expense() const { return m_shiftTransactionStatsViewModel.expense(); }
    int replenishment() const { return m_shiftTransactionStatsViewModel.replenishment(); }
    // Holds created_by, created_at, closed_at and number, or is an empty object when the shift
    // model has no such row.
    QJsonObject shiftStatistic() const { return m_shiftStatistic; }
    // False when there is no access service. The change is announced when the environment's user
    // changes.
    bool userAccessOpenPersonalShift() const;
    QString personalReportShiftUuid() const { return m_personalReportShiftUuid; }
    QJsonObject personalShiftStatistic() const { return m_personalShiftStatistic; }
    // False for an open shift and also when there is no shift; visiblePersonalReport tells the two
    // cases apart.
    bool isClosedPersonalReportShift() const { return m_isClosedPersonalReportShift; }
    bool visiblePersonalReport() const { return m_visiblePersonalReport; }
    int personalRevenue() const { return m_personalRevenue; }
    int personalReceiptCount() const { return m_personalReceiptCount; }
    int personalOrderCount() const { return m_personalOrderCount; }
    // Also false as long as no row of the shift has been found, so false does not prove that a
    // shift is open.
    bool isClosedShift() const { return m_isClosedShift; }
    bool isOpenPersonalShift() const { return m_isOpenPersonalShift; }

signals:
    void replenishReceiptAmountChanged();
    void receiptCountChanged();
    void orderCountChanged();
    void expenseChanged();
    void replenishmentChanged();
    void shiftStatisticChanged();
    void userAccessOpenPersonalShiftChanged();
    void personalReportShiftUuidChanged();
    void personalShiftStatisticChanged();
    void isClosedPersonalReportShiftChanged();
    void visiblePersonalReportChanged();
    void personalRevenueChanged();
    void personalReceiptCountChanged();
    void personalOrderCountChanged();
    void isClosedShiftChanged();
    void isOpenPersonalShiftChanged();
    void cashBalanceDialogAccept();
    void cashBalanceDialogRejected();

private slots:
    // Each loads its shift on the pool and announces the flags when it is there; a later call's
    // load supersedes an earlier one still under way.
    QFuture<void> changeIsOpenPersonalShift();
    // Uses the uuid of the environment's general shift, while the overload below takes any shift.
    // Both share one load number, so the latest call of either decides the flag.
    QFuture<void> changeIsClosedShift();
    QFuture<void> changeIsClosedShift(QString uuid);
    void invalidate();
    // Sets the shift, its statistic and its flags at once, then the revenue and the counts when
    // the report has been loaded.
    void updatePersonalReport();

public slots:
    // Points the general-shift section at the shift, then calls cb with no arguments.
    void selectShift(QString uuid, QJSValue cb);
    void selectShift(QString uuid);
    void enabled() override;
    void disabled() override;

private:
    // Empty when the signed-in user has no personal shift among the model's rows.
    QString lastPersonalShiftUuid() const;
    QJsonObject shiftJsonByUuid(const QString &uuid) const;
    // The row of the shift, loaded on the pool; a failed query is logged and reads as no row.
    QFuture<Shift> loadShift(const QString &uuid, const char *function);
    // Connected only while the page is enabled, and refreshes just the parts that depend on the
    // changed tables.
    void tablesChanged(const TableSet &tables);

    QJsonObject m_shiftStatistic;
    // Also serves as the mark of the current request: a report for another uuid is discarded on
    // arrival.
    QString m_personalReportShiftUuid;
    QJsonObject m_personalShiftStatistic;
    bool m_isClosedPersonalReportShift = false;
    bool m_visiblePersonalReport = false;
    // These three figures are written together from one report, so they always describe the same
    // shift.
    int m_personalRevenue = 0;
    int m_personalReceiptCount = 0;
    int m_personalOrderCount = 0;
    bool m_isClosedShift = false;
    bool m_isOpenPersonalShift = false;
    // The number of the latest load for each flag; the first load takes 1. They are plain integers
    // without a lock, so they must be touched on the page's thread only.
    quint64 m_openShiftLoad = 0;
    quint64 m_closedShiftLoad = 0;
    // Not owned, and may be null.
    UserAccessService *m_userAccessService;
    ShiftModel *m_shiftModel;
    // Empty until the first enabled(); disconnecting an empty connection has no effect, so
    // enabled() can do it unconditionally.
    QMetaObject::Connection m_tablesConnection;
    PersonalShiftModel m_personalShiftModel;
    ReceiptAmountViewModel m_receiptAmountViewModel;
    ShiftTransactionStatsViewModel m_shiftTransactionStatsViewModel;
    // This model and the next are members that also have the page as their QObject parent. Members
    // are destroyed before the QObject base, and each then leaves its parent's list of children,
    // so neither is deleted twice.
    StatsPaymentViewModel m_statsPaymentViewModel;
    StatsDepartmentViewModel m_statsDepartmentViewModel;
    UserModel *m_userModel;
};
