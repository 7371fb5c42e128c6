/*
 * Fills the shift screen from two kinds of source: lookups in the shift model's rows, which answer
 * at once, and futures from the logic service, whose results are applied later. Changes of the
 * user, the personal shift and the general shift start a refresh for as long as the page exists;
 * table changes do so only between enabled() and disabled(). Loads can overlap, so the two shift
 * flags check a load number and the personal report checks its shift uuid before a result is
 * stored. selectShift() chains the loads for one chosen shift and ends with the view's callback.
 */
#include "shiftpage.h"

#include "base/failurerecord.h"
#include "logic/logicservice.h"
#include "services/useraccess/useraccessservice.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

ShiftPage::ShiftPage(AppEnv *env, const PageServices &services, QObject *parent)
    : IPage(env, services, parent), m_userAccessService(services.userAccessService), m_shiftModel(&env->shiftModel),
      m_personalShiftModel(env), m_receiptAmountViewModel(env), m_shiftTransactionStatsViewModel(env),
      m_statsPaymentViewModel(this), m_statsDepartmentViewModel(this), m_userModel(&env->userModel)
{
    // Flows store these values on pool threads: the page is the receiver, so it follows them on its own.
    connect(&env->user, &PrivateEnvVariable::changed, this, &ShiftPage::invalidate);
    connect(&env->personalShift, &PrivateEnvVariable::changed, this,
            qOverload<>(&ShiftPage::changeIsOpenPersonalShift));
    connect(&env->personalShift, &PrivateEnvVariable::changed, this, &ShiftPage::updatePersonalReport);
    // changeIsClosedShift is overloaded, so qOverload<> is needed to name the version without
    // parameters, which takes the uuid from the environment.
    connect(&env->generalShift, &PrivateEnvVariable::changed, this, qOverload<>(&ShiftPage::changeIsClosedShift));
    // The getters for these figures read straight from the model, so its single signal has to be
    // spread over the page's own property signals. The model is the context object, which ends the
    // connection together with it.
    connect(&m_receiptAmountViewModel, &ReceiptAmountViewModel::changed, &m_receiptAmountViewModel, [this] {
        emit receiptCountChanged();
        emit replenishReceiptAmountChanged();
        emit orderCountChanged();
    });
    connect(&m_shiftTransactionStatsViewModel, &ShiftTransactionStatsViewModel::changed,
            &m_shiftTransactionStatsViewModel, [this] {
                emit expenseChanged();
                emit replenishmentChanged();
            });
}

bool ShiftPage::userAccessOpenPersonalShift() const
{
    // Without an access service the answer is false, so a missing service reads as a missing
    // right.
    return m_userAccessService && m_userAccessService->accessTo(QStringLiteral("open_personal_shift"));
}

QFuture<Shift> ShiftPage::loadShift(const QString &uuid, const char *function)
{
    // The first handler takes an AppException with its details, the second takes whatever else was
    // thrown. Both put an empty Shift in its place, so callers recognise a failure by the empty
    // uuid and need no handler of their own. The handlers keep only the pointer in function, so it
    // must outlive the load, as a string literal does.
    QFuture<Shift> shift = onFailedOnce(logicService->shiftLogic(uuid).shift(), [function](const AppException &error) {
        writeLog(FailureRecord::labelled("[PAGE][SHIFT] op=shift status=error ", error), QStringLiteral(__FILE__),
                 QLatin1String(function), __LINE__, LogLevel::Warning);
        return Shift();
    });
    return onFailedOnce(shift, [function]() {
        writeLog(QStringLiteral("[PAGE][SHIFT] op=shift status=error msg=unknown-exception"), QStringLiteral(__FILE__),
                 QLatin1String(function), __LINE__, LogLevel::Warning);
        return Shift();
    });
}

QFuture<void> ShiftPage::changeIsOpenPersonalShift()
{
    // Two quick calls take the numbers 1 and 2. If load 1 arrives last, it finds 2 in the counter
    // and is dropped, so the flag keeps the newer answer.
    const quint64 load = ++m_openShiftLoad;
    // The shift is read once and captured, so the result is judged by the shift it was requested
    // for, even if the environment holds another by then.
    const Shift held = env->personalShift.get();
    return thenWhileAlive(loadShift(held.uuid(), "ShiftPage::changeIsOpenPersonalShift"), this,
                          [this, load, held](const Shift &loaded) {
                              if (load != m_openShiftLoad)
                                  return;
                              // With no personal shift held the lookup finds the general shift's row,
                              // which says nothing here.
                              m_isOpenPersonalShift = !loaded.uuid().isEmpty() && held.isValid() && loaded.isOpen();
                              emit isOpenPersonalShiftChanged();
                          });
}

QFuture<void> ShiftPage::changeIsClosedShift()
{
    return changeIsClosedShift(env->generalShift.get().uuid());
}

QFuture<void> ShiftPage::changeIsClosedShift(QString uuid)
{
    // This counter is separate from the one for the personal shift, so loading one flag does not
    // discard a load of the other.
    const quint64 load = ++m_closedShiftLoad;
    return thenWhileAlive(loadShift(uuid, "ShiftPage::changeIsClosedShift"), this,
                          [this, load, uuid](const Shift &loaded) {
                              // A superseded load changes nothing, but its future still finishes,
                              // so a selectShift() that waits for it goes on.
                              if (load != m_closedShiftLoad)
                                  return;
                              // No row, or a failed load, reads as not closed; the statistic keeps
                              // its earlier content on this path.
                              if (loaded.uuid().isEmpty()) {
                                  m_isClosedShift = false;
                                  emit isClosedShiftChanged();
                                  return;
                              }
                              m_isClosedShift = !loaded.isOpen();
                              emit isClosedShiftChanged();
                              // The statistic comes from the shift model's rows, not from the
                              // loaded row, so it is empty when the model does not hold this uuid.
                              m_shiftStatistic = shiftJsonByUuid(uuid);
                              emit shiftStatisticChanged();
                          });
}

void ShiftPage::invalidate()
{
    // The filter, the access right and the personal report all depend on the signed-in user, so
    // they are renewed together.
    m_personalShiftModel.filterByUserId(env->user.get().id);
    emit userAccessOpenPersonalShiftChanged();
    updatePersonalReport();
}

// Scans all rows for the user's personal shift with the latest creation time, open or closed; with
// none the uuid is empty. Of shifts created at 09:00, 14:00 and 14:00 the second is returned,
// because an equal time does not replace the one already found.
QString ShiftPage::lastPersonalShiftUuid() const
{
    const int userId = env->user.get().id;
    Shift best;
    for (const Shift &shift : m_shiftModel->rows()) {
        if (shift.type() != QLatin1String("personal") || shift.user_id() != userId)
            continue;
        if (best.uuid().isEmpty() || shift.created_at() > best.created_at())
            best = shift;
    }
    return best.uuid();
}

QJsonObject ShiftPage::shiftJsonByUuid(const QString &uuid) const
{
    // The list is held in a local variable so that the iterator found in it stays valid to the end
    // of the method.
    const QList<Shift> shifts = m_shiftModel->rows();
    const auto found = std::find_if(shifts.cbegin(), shifts.cend(), [&](const Shift &shift) { return shift.uuid() == uuid; });
    if (found == shifts.cend())
        return {};
    const User creator = m_userModel->userById(found->created_by());
    // Times are given in whole seconds since the epoch, and a shift without a closing time gets 0
    // for closed_at.
    return {
        {QStringLiteral("created_by"), QStringLiteral("%1 %2").arg(creator.firstname, creator.lastname)},
        {QStringLiteral("created_at"), found->created_at().toSecsSinceEpoch()},
        {QStringLiteral("closed_at"), found->closed_at().isValid() ? found->closed_at().toSecsSinceEpoch() : 0},
        {QStringLiteral("number"), found->number()},
    };
}

void ShiftPage::updatePersonalReport()
{
    const QString uuid = lastPersonalShiftUuid();
    // Stored before the report is requested, because the continuation below compares its own uuid
    // with this member.
    m_personalReportShiftUuid = uuid;
    emit personalReportShiftUuidChanged();
    m_personalShiftStatistic = shiftJsonByUuid(uuid);
    emit personalShiftStatisticChanged();

    Shift shown;
    for (const Shift &shift : m_shiftModel->rows()) {
        if (shift.uuid() == uuid) {
            shown = shift;
            break;
        }
    }
    // With no shift found, both this flag and the visible flag are false.
    m_isClosedPersonalReportShift = !shown.uuid().isEmpty() && !shown.isOpen();
    emit isClosedPersonalReportShiftChanged();
    m_visiblePersonalReport = !shown.uuid().isEmpty();
    emit visiblePersonalReportChanged();

    QFuture<void> reported = thenWhileAlive(
        logicService->personalShiftReportLogic(uuid).report(), this, [this, uuid](const PersonalShiftReportLogic::Report &report) {
            // A newer request for another shift has taken this one's place.
            if (uuid != m_personalReportShiftUuid)
                return;
            m_statsPaymentViewModel.setPersonalReport(report);
            // The figures and the payment rows change in one go when the report arrives; until
            // then the screen shows the earlier ones.
            m_personalRevenue = report.revenue;
            m_personalReceiptCount = report.receiptCount;
            m_personalOrderCount = report.orderCount;
            emit personalRevenueChanged();
            emit personalReceiptCountChanged();
            emit personalOrderCountChanged();
        });
    reported = onFailedWhileAlive(reported, this, [](const AppException &error) {
        writeLog(FailureRecord::labelled("[PAGE][SHIFT] op=personalReport status=error ", error), QStringLiteral(__FILE__),
                 QStringLiteral("ShiftPage::updatePersonalReport::onFailed"), __LINE__, LogLevel::Warning);
    });
    // Takes the exceptions that are not an AppException, so that none stays unhandled in the
    // chain.
    onFailedWhileAlive(reported, this, [] {});
}

void ShiftPage::selectShift(QString uuid, QJSValue cb)
{
    // Both flag loads start now and run beside the report loads; the chain below only waits for
    // them.
    const QFuture<void> closed = changeIsClosedShift(uuid);
    const QFuture<void> open = changeIsOpenPersonalShift();
    // The continuation may run after the page is gone, so it holds a guarded pointer to the model
    // instead of the page.
    QPointer<StatsPaymentViewModel> payments(&m_statsPaymentViewModel);
    // unwrapOnce flattens the future returned by the inner step, so what follows waits for the
    // payment rows too, not just for their start.
    QFuture<void> loaded = unwrapOnce(thenOnce(m_statsDepartmentViewModel.update(uuid), [payments, uuid] {
        // Started where the department load ended; the payment model posts its rows to itself.
        return payments ? payments->update(uuid) : QFuture<void>();
    }));
    // The view is called back once the shift's flags are there too.
    loaded = unwrapOnce(thenOnce(loaded, [closed]() { return closed; }));
    loaded = unwrapOnce(thenOnce(loaded, [open]() { return open; }));
    QFuture<void> shown = thenWhileAlive(loaded, qApp, [this, uuid, cb]() mutable {
        // changeIsClosedShift() leaves the statistic alone when its load was superseded or found
        // no row, so it is set here for the chosen shift in either case.
        m_shiftStatistic = shiftJsonByUuid(uuid);
        emit shiftStatisticChanged();
        m_shiftTransactionStatsViewModel.update(uuid);
        m_receiptAmountViewModel.update(uuid);
        m_personalShiftModel.filterByParentUuid(uuid);
        // The overload without a callback passes an undefined value, which is not callable. After
        // a failed load this step is skipped, and the callback with it.
        if (cb.isCallable())
            cb.call();
    });
    shown = onFailedWhileAlive(shown, qApp, [](const AppException &error) {
        writeLog(FailureRecord::labelled("[PAGE][SHIFT] op=selectShift status=error ", error), QStringLiteral(__FILE__),
                 QStringLiteral("ShiftPage::selectShift::onFailed"), __LINE__, LogLevel::Warning);
    });
    onFailedWhileAlive(shown, qApp, [] {
        writeLog(QStringLiteral("[PAGE][SHIFT] op=selectShift status=error msg=unknown-exception"),
                 QStringLiteral(__FILE__), QStringLiteral("ShiftPage::selectShift::onFailed"), __LINE__,
                 LogLevel::Warning);
    });
}

void ShiftPage::selectShift(QString uuid)
{
    selectShift(uuid, QJSValue());
}

void ShiftPage::enabled()
{
    // Brings the closed flag and the statistic back to the general shift, also after another one
    // was chosen with selectShift().
    changeIsClosedShift();
    updatePersonalReport();
    // A second enabled() without disabled() must not leave an older connection behind, or the
    // hidden page would go on reloading.
    disconnect(m_tablesConnection);
    m_tablesConnection = connect(env, &AppEnv::tablesChanged, this, &ShiftPage::tablesChanged);
}

void ShiftPage::disabled()
{
    pageLock()->leave();
    // Only the table updates stop here; the connections made in the constructor stay, so a hidden
    // page still follows the user and the shifts.
    disconnect(m_tablesConnection);
}

void ShiftPage::tablesChanged(const TableSet &tables)
{
    // The personal report is built anew for a change in any of these three tables. A set with only
    // receipt_item, for example, renews this report and the receipt figures, but neither the shift
    // list nor the transaction figures.
    if (tables.contains(QStringLiteral("shift")) || tables.contains(QStringLiteral("receipt"))
        || tables.contains(QStringLiteral("receipt_item")))
        updatePersonalReport();
    if (tables.contains(QStringLiteral("shift")))
        m_personalShiftModel.update();
    if (tables.contains(QStringLiteral("receipt_item")))
        m_receiptAmountViewModel.update();
    if (tables.contains(QStringLiteral("shift_transaction")))
        m_shiftTransactionStatsViewModel.update();
}
