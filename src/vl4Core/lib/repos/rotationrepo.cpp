/*
 * Builds the DELETE statements that thin out the local tables and runs each through AsyncSQLQuery,
 * giving back a future that carries the failure. Most steps go through runLogged, which also logs
 * the failure under the step's name; the keg and tap steps use the bare run. Rows go because they
 * are soft-deleted, past an age, or left without a parent row. The steps share no state, but
 * orphan tests look at what earlier steps left: orders before receipts, receipts before their
 * items, items before tags lets one pass clear the whole chain.
 */
#include "repos/rotationrepo.h"

#include "models/entitymodel.h"
#include "repos/devicerepo.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"
#include "shared/pooltask.h"
#include "shared/sql/asyncsqlquery.h"

#include <QDebug>
#include <QSqlQuery>
#include <QStringList>

namespace {

QFuture<void> run(const QString &sql)
{
    return thenOnce(AsyncSQLQuery::exec(sql), [](const QSqlQuery &) {});
}

// Logs the failure of a step and hands it on, so the retention chain learns of it too.
QFuture<void> runLogged(const QString &sql, const char *operation)
{
    // The handler keeps the bare pointer and may run after this call has returned, so operation
    // must outlive it; the callers here pass string literals.
    return onFailedOnce(run(sql), [operation](const AppException &failure) {
        QString text;
        QDebug(&text).nospace() << "[REPO][ROTATION] op=" << operation << " status=error msg=" << failure.message()
                                << " desc=" << failure.description();
        writeLog(text, QStringLiteral(__FILE__), QStringLiteral("RotationRepo::%1").arg(QLatin1String(operation)),
                 __LINE__, LogLevel::Critical);
        failure.raise();
    });
}

// The tables whose soft-deleted rows removeDeletedDevices purges, in this order.
const QStringList &purgedDeviceTables()
{
    // Built on the first call and then shared; C++ makes this initialisation thread-safe, which
    // matters because the list is read on a pool thread.
    static const QStringList tables{QStringLiteral("scanner"), QStringLiteral("scale"), QStringLiteral("acquiring"),
                                    QStringLiteral("order_screen_app")};
    return tables;
}

} // namespace

// Takes live rows as well as soft-deleted ones, unlike removeOldKegs. The actions of these kegs
// become orphans that removeOldKegActions collects.
QFuture<void> RotationRepo::removeAllKegs()
{
    return run(QStringLiteral("DELETE FROM keg"));
}

QFuture<void> RotationRepo::removeAllTaps()
{
    return run(QStringLiteral("DELETE FROM tap"));
}

// Runs on a pool thread because it blocks on each table in turn. The first failure ends the loop:
// if scale fails, scanner is already purged, while acquiring and order_screen_app are not touched
// in this run.
QFuture<void> RotationRepo::removeDeletedDevices()
{
    return startOnPool(QThreadPool::globalInstance(), [] {
        for (const QString &table : purgedDeviceTables()) {
            try {
                // waitForFinished rethrows the exception stored in the future, which is how a
                // failed purge reaches the catch below.
                DeviceRepo::removeDeleted(table).waitForFinished();
            } catch (const AppException &failure) {
                QString text;
                QDebug(&text).nospace() << "[REPO][ROTATION] op=removeDeletedDevices table=" << table
                                        << " status=error msg=" << failure.message()
                                        << " desc=" << failure.description();
                writeLog(text, QStringLiteral(__FILE__), QStringLiteral("RotationRepo::removeDeletedDevices"),
                         __LINE__, LogLevel::Critical);
                failure.raise();
            }
        }
    });
}

QFuture<void> RotationRepo::removeOldClients()
{
    // The inner IS NOT NULL is essential: with one NULL in the list, NOT IN would never be true
    // and no client would be deleted. A soft-deleted client stays as long as an order names it, so
    // it can go only after removeOldOrders has removed that order.
    return runLogged(QStringLiteral("DELETE FROM client  WHERE deleted_at IS NOT NULL  AND uuid NOT IN (SELECT "
                                    "client_uuid FROM `order` WHERE client_uuid IS NOT NULL)"),
                     "removeOldClients");
}

// The subquery lists live kegs only, so the actions of a missing or soft-deleted keg go at once,
// whatever days says. For a live keg, an action goes when it was itself soft-deleted longer ago
// than days.
QFuture<void> RotationRepo::removeOldKegActions(int days)
{
    return run(QStringLiteral(" DELETE FROM keg_action WHERE keg_uuid NOT IN ( SELECT uuid FROM keg WHERE deleted_at "
                              "IS NULL) OR (deleted_at IS NOT NULL AND %1);")
                   .arg(olderThanDaysCondition(QStringLiteral("deleted_at"), days)));
}

QFuture<void> RotationRepo::removeOldKegs()
{
    return run(QStringLiteral("DELETE FROM keg WHERE deleted_at IS NOT NULL"));
}

// Age is counted from the last update and the task's status is not looked at, so a task in any
// status goes once it has been left unchanged that long.
QFuture<void> RotationRepo::removeOldKktTasks(int days)
{
    return runLogged(
        QStringLiteral("DELETE FROM kkt_task WHERE %1;").arg(olderThanDaysCondition(QStringLiteral("updated_at"), days)),
        "removeOldKktTasks");
}

QFuture<void> RotationRepo::removeOldMaxLogs()
{
    return runLogged(QStringLiteral("DELETE FROM max_logs WHERE order_uuid NOT IN (SELECT uuid FROM `order`);"),
                     "removeOldMaxLogs");
}

// An undeleted order must have been closed longer ago than days, and so must its shift: with days
// 30, one closed 40 days ago stays while its shift was closed 20 days ago, and one never closed
// stays at any age. Each newest-order query sits in its own sub-select because SQLite allows ORDER
// BY and LIMIT only after the last part of a UNION.
QFuture<void> RotationRepo::removeOldOrders(int days)
{
    // The newest numbered live order and the newest numbered soft-deleted order stay, so that order
    // numbering goes on from them.
    const QString sql =
        QStringLiteral(" WITH excluded_orders AS (   SELECT uuid FROM (       SELECT uuid FROM `order` WHERE number IS "
                       "NOT NULL AND deleted_at IS NULL        ORDER BY created_at DESC LIMIT 1   )    UNION    SELECT "
                       "uuid FROM (       SELECT uuid FROM `order` WHERE number IS NOT NULL AND deleted_at IS NOT NULL "
                       "       ORDER BY created_at DESC LIMIT 1   ) )  DELETE FROM `order`  WHERE  uuid NOT IN (SELECT "
                       "uuid FROM excluded_orders) AND (")
        + olderThanDaysCondition(QStringLiteral("closed_at"), days)
        + QStringLiteral(" AND closed_at IS NOT NULL  AND shift_uuid IN ( SELECT uuid FROM shift WHERE ")
        + olderThanDaysCondition(QStringLiteral("closed_at"), days)
        + QStringLiteral(" AND closed_at IS NOT NULL  )) OR ((")
        + olderThanDaysCondition(QStringLiteral("created_at"), days) + QStringLiteral(") AND deleted_at IS NOT NULL); ");
    return runLogged(sql, "removeOldOrders");
}

// Age plays no part: a row goes once its receipt row is physically gone. A soft-deleted receipt
// still counts as present.
QFuture<void> RotationRepo::removeOldReceiptFiscals(int days)
{
    Q_UNUSED(days);
    return runLogged(QStringLiteral("DELETE FROM receipt_fiscal  WHERE receipt_uuid NOT IN ( SELECT uuid FROM receipt)"),
                     "removeOldReceiptFiscals");
}

QFuture<void> RotationRepo::removeOldReceiptItemRecipeChanges()
{
    return runLogged(QStringLiteral("DELETE FROM receipt_item_recipe_change WHERE deleted_at IS NOT NULL"),
                     "removeOldReceiptItemRecipeChanges");
}

// Orphans go at once, soft-deleted tags after days. The subquery does not look at the item's
// deleted_at, so the tags of a soft-deleted item stay until its row is removed.
QFuture<void> RotationRepo::removeOldReceiptItemTags(int days)
{
    return runLogged(QStringLiteral(" DELETE FROM receipt_item_tag WHERE receipt_item_uuid NOT IN ( SELECT uuid FROM "
                                    "receipt_item) OR (deleted_at IS NOT NULL AND %1);")
                         .arg(olderThanDaysCondition(QStringLiteral("deleted_at"), days)),
                     "removeOldReceiptItemTags");
}

QFuture<void> RotationRepo::removeOldReceiptItems(int days)
{
    return runLogged(QStringLiteral(" DELETE FROM receipt_item WHERE receipt_uuid NOT IN ( SELECT uuid FROM receipt) "
                                    "OR (deleted_at IS NOT NULL AND %1);")
                         .arg(olderThanDaysCondition(QStringLiteral("deleted_at"), days)),
                     "removeOldReceiptItems");
}

// AND binds tighter than OR, so a row created more than 7 days ago goes whether or not it is
// soft-deleted. The days test therefore matters for younger rows: with days 3, a row created 5 and
// soft-deleted 4 days ago goes too.
QFuture<void> RotationRepo::removeOldReceiptManualItems(int days)
{
    return runLogged(QStringLiteral(" DELETE FROM receipt_manual_item WHERE deleted_at IS NOT NULL AND %1  OR (%2)")
                         .arg(olderThanDaysCondition(QStringLiteral("deleted_at"), days),
                              olderThanDaysCondition(QStringLiteral("created_at"), 7)),
                     "removeOldReceiptManualItems");
}

// Uses the same two tests as removeOldReceiptManualItems, so a document and its items age by equal
// rules.
QFuture<void> RotationRepo::removeOldReceiptManuals(int days)
{
    return runLogged(QStringLiteral(" DELETE FROM receipt_manual WHERE deleted_at IS NOT NULL AND %1  OR (%2)")
                         .arg(olderThanDaysCondition(QStringLiteral("deleted_at"), days),
                              olderThanDaysCondition(QStringLiteral("created_at"), 7)),
                     "removeOldReceiptManuals");
}

QFuture<void> RotationRepo::removeOldReceiptPayments(int days)
{
    Q_UNUSED(days);
    return runLogged(
        QStringLiteral(" DELETE  FROM receipt_payment  WHERE receipt_uuid NOT IN ( SELECT uuid FROM receipt)"),
        "removeOldReceiptPayments");
}

// A receipt without its order goes at once. One whose order is still stored must be soft-deleted,
// and its age is counted from creation, not from deletion.
QFuture<void> RotationRepo::removeOldReceipts(int days)
{
    return runLogged(QStringLiteral("DELETE FROM receipt  WHERE order_uuid NOT IN ( SELECT uuid FROM `order` )  OR (")
                         + olderThanDaysCondition(QStringLiteral("created_at"), days)
                         + QStringLiteral(" AND deleted_at IS NOT NULL); "),
                     "removeOldReceipts");
}

// The age is that of the row's creation, so a row soft-deleted today goes at once if it was
// created longer ago than days.
QFuture<void> RotationRepo::removeOldShiftAmounts(int days)
{
    return runLogged(QStringLiteral("DELETE FROM shift_amount WHERE (%1 AND deleted_at IS NOT NULL);")
                         .arg(olderThanDaysCondition(QStringLiteral("created_at"), days)),
                     "removeOldShiftAmounts");
}

// Soft-deleted rows go without any waiting time, and so do rows whose shift is gone; days has no
// effect.
QFuture<void> RotationRepo::removeOldShiftTransactions(int days)
{
    Q_UNUSED(days);
    return runLogged(QStringLiteral("DELETE FROM shift_transaction  WHERE shift_uuid NOT IN ( SELECT uuid FROM shift)  "
                                    "OR deleted_at IS NOT NULL;"),
                     "removeOldShiftTransactions");
}

QFuture<void> RotationRepo::removeOldTaps()
{
    return run(QStringLiteral("DELETE FROM tap WHERE deleted_at IS NOT NULL"));
}
