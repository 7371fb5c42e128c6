#include "statspaymentviewmodel.h"

#include "base/failurerecord.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/voidfuture.h"

namespace {

PaymentCategory category(const QString &caption, int totalMoney, bool visibleTotal)
{
    PaymentCategory category;
    category.name = caption;
    category.totalMoney = totalMoney;
    category.visibleTotal = visibleTotal;
    return category;
}

} // namespace

StatsPaymentViewModel::StatsPaymentViewModel(QObject *parent) : QAbstractListModel(parent) {}

int StatsPaymentViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_categories.size());
}

QVariant StatsPaymentViewModel::data(const QModelIndex &index, int role) const
{
    return PaymentCategoryRoles::value(m_categories, index, role, TotalsRole);
}

QHash<int, QByteArray> StatsPaymentViewModel::roleNames() const
{
    return PaymentCategoryRoles::names(TotalsRole);
}

QFuture<void> StatsPaymentViewModel::update(const QString &shiftUuid)
{
    if (shiftUuid.isEmpty())
        return finishedVoidFuture();
    return onFailedWhileAlive(thenWhileAlive(GeneralShiftReportLogic(shiftUuid)
        .report(), this, [this](const GeneralShiftReportLogic::Report &report) { setGeneralReport(report); }), this, [](const AppException &error) {
            writeLog(FailureRecord::labelled("[VMODEL][STATSPAYMENT] op=load status=error ", error),
                     QStringLiteral(__FILE__), QStringLiteral("StatsPaymentViewModel::update::onFailed"), __LINE__,
                     LogLevel::Warning);
        });
}

void StatsPaymentViewModel::setGeneralReport(const GeneralShiftReportLogic::Report &report)
{
    beginResetModel();
    m_categories.clear();
    if (report.openedAt > 0) {
        PaymentCategory receipts = category(tr("Чеки"), 0, false);
        receipts.addPayment(tr("Продаж (%1)").arg(report.saleCount), report.saleAmount);
        receipts.addPayment(tr("Возвратов (%1)").arg(report.returnCount), report.returnAmount);
        receipts.addPayment(tr("Авансов (%1)").arg(report.advanceCount), report.advanceAmount);

        PaymentCategory bonuses = category(tr("Бонусы"), 0, false);
        bonuses.addPayment(tr("Списано"), report.bonusWrittenOff);
        bonuses.addPayment(tr("Начислено"), report.bonusAccrued);
        bonuses.addPayment(tr("Скидки"), report.discount);
        bonuses.addPayment(tr("Сервисный сбор"), report.serviceFee);

        PaymentCategory waiters = category(tr("По официантам"), 0, true);
        for (auto it = report.waiters.cbegin(); it != report.waiters.cend(); ++it) {
            waiters.addPayment(it.key(), it.value());
            waiters.totalMoney += it.value();
        }

        PaymentCategory cash = category(tr("Движение наличных"), 0, false);
        cash.addPayment(tr("Остаток на начало смены"), report.openingCash);
        cash.addPayment(tr("Приход наличными"), report.cashIncome);
        cash.addPayment(tr("Возврат наличными"), report.cashRefund);
        cash.addPayment(tr("Внесения"), report.cashDeposits);
        cash.addPayment(tr("Изъятия"), report.cashWithdrawals);
        cash.addPayment(tr("Наличные в кассе"), report.cashInDrawer);

        m_categories = {receipts,
                        bonuses,
                        PaymentCategory::fromLines(tr("По цехам"), report.departments),
                        PaymentCategory::fromLines(tr("По типам оплат"), report.cashPayments + report.otherPayments),
                        waiters,
                        cash,
                        category(tr("Итого"), report.total, true)};
    }
    endResetModel();
}

void StatsPaymentViewModel::setPersonalReport(const PersonalShiftReportLogic::Report &report)
{
    beginResetModel();
    m_categories.clear();
    if (report.openedAt > 0) {
        PaymentCategory sales = PaymentCategory::fromLines(tr("Продажи"), report.salesPayments);
        sales.totalMoney = report.salesAmount;

        PaymentCategory refunds = category(tr("Возвраты и отмены"), 0, false);
        refunds.addPayment(tr("Возвраты чеков (%1)").arg(report.refundCount), report.refundAmount);
        refunds.addPayment(tr("Отмены позиций (%1)").arg(report.writeOffCount), report.writeOffAmount);

        PaymentCategory total = PaymentCategory::fromLines(tr("Итого"), report.netPayments);
        total.totalMoney = report.revenue;

        m_categories = {sales, refunds, total};
    }
    endResetModel();
}
