#include "services/rotationdb/rotationdbservice.h"

#include "repos/rotationrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"
#include "shared/kktlogsarchive.h"
#include "shared/sql/dbconnections.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <QtConcurrent>

#include <functional>
#include <vector>

namespace {

constexpr int passIntervalMs = 3600000;

void log(const QString &text, const char *function, int line, int level)
{
    writeLog(text, QStringLiteral(__FILE__), QString::fromLatin1(function), line, level);
}

using Step = std::function<QFuture<void>()>;

// A step whose statement's failure has been recorded by its owner and must not end the pass.
Step absorbing(Step step)
{
    return [step = std::move(step)] { return onFailedOnce(step(), [](const AppException &) {}); };
}

} // namespace

RotationDBService::RotationDBService(AppEnv *env, QObject *parent) : IService(parent), env(env)
{
    connect(&timer, &QTimer::timeout, this, &RotationDBService::update);
}

void RotationDBService::run()
{
    timer.start(passIntervalMs);
}

void RotationDBService::stop()
{
    timer.stop();
}

void RotationDBService::update()
{
    startPass();
}

QFuture<void> RotationDBService::startPass()
{
    QFuture<void> pass = unwrapOnce(thenOnce(removeEntity(), [this] { return removeLogs(); }));
    pass = unwrapOnce(thenOnce(pass, [this] { return removeKktLogs(); }));
    pass = unwrapOnce(thenOnce(pass, [this] { return vacuum(); }));
    return onFailedWhileAlive(pass, this, [this](const AppException &failure) {
        QString text;
        QDebug(&text).nospace() << "[ROTATIONDB] op=update status=error msg=" << failure.message()
                                << " desc=" << failure.description();
        log(text, "RotationDBService::update::<lambda_1>::operator ()", __LINE__, LogLevel::Critical);
        emit error(failure.message(), failure.description());
        failure.raise();
    });
}

// Rows go before the rows that pin them: orders before their receipts, receipts before their items,
// payments and fiscal records, and the documents before the reference rows (menu items, tables,
// users...) that only they still name. The keg, tap, keg action and device purges end the pass when
// they fail; every other step's failure is recorded by the step and the pass goes on.
QFuture<void> RotationDBService::removeEntity()
{
    const int days = env->terminalConfig.get().retentionDays;
    AppEnv *e = env;
    const std::vector<Step> steps{
        absorbing([days] { return RotationRepo::removeOldOrders(days); }),
        absorbing([e, days] { return e->shiftModel.removeOldEntity(days); }),
        absorbing([days] { return RotationRepo::removeOldShiftTransactions(days); }),
        absorbing([days] { return RotationRepo::removeOldReceipts(days); }),
        absorbing([days] { return RotationRepo::removeOldReceiptItems(days); }),
        absorbing([days] { return RotationRepo::removeOldReceiptItemTags(days); }),
        absorbing([days] { return RotationRepo::removeOldReceiptPayments(days); }),
        absorbing([days] { return RotationRepo::removeOldReceiptFiscals(days); }),
        absorbing([e] { return e->paymentTypeModel.removeOldEntity(0); }),
        absorbing([e] { return e->menuModel.removeOldEntity(0); }),
        absorbing([e] { return e->departmentModel.removeOldEntity(0); }),
        absorbing([e] { return e->menuCategoriesModel.removeOldEntity(0); }),
        absorbing([] { return RotationRepo::removeOldClients(); }),
        absorbing([e] { return e->tableModel.removeOldEntity(0); }),
        absorbing([e] { return e->hallModel.removeOldEntity(0); }),
        absorbing([e] { return e->legalEntityModel.removeOldEntity(0); }),
        absorbing([e] { return e->discountStepModel.removeOldEntity(0); }),
        absorbing([e] { return e->discountModel.removeOldEntity(0); }),
        absorbing([e] { return e->financeCategoryModel.removeOldEntity(0); }),
        absorbing([e] { return e->barcodeModel.removeOldEntity(0); }),
        absorbing([e] { return e->userModel.removeOldEntity(0); }),
        absorbing([e] { return e->syncModel.removeOldEntity(0); }),
        absorbing([e, days] { return e->chzLogModel.removeOldEntity(days); }),
        absorbing([e, days] { return e->kktTaskModel.removeOldEntity(days); }),
        absorbing([this] { return RotationRepo::removeOldKktTasks(kktTasksRetentionDays); }),
        absorbing([e, days] { return e->printerTaskModel.removeOldEntity(days); }),
        absorbing([days] { return RotationRepo::removeOldShiftAmounts(days); }),
        absorbing([days] { return RotationRepo::removeOldReceiptManuals(days); }),
        absorbing([days] { return RotationRepo::removeOldReceiptManualItems(days); }),
        [] { return RotationRepo::removeOldKegs(); },
        [] { return RotationRepo::removeOldTaps(); },
        [days] { return RotationRepo::removeOldKegActions(days); },
        [] { return RotationRepo::removeDeletedDevices(); },
        absorbing([] { return RotationRepo::removeOldMaxLogs(); }),
    };
    QFuture<void> current = steps.front()();
    for (auto it = steps.begin() + 1; it != steps.end(); ++it)
        current = unwrapOnce(thenOnce(current, [step = *it] { return step(); }));
    return current;
}

QFuture<void> RotationDBService::removeLogs()
{
    const int days = logsRetentionDays;
    return QtConcurrent::run(QThreadPool::globalInstance(), [days] {
        QSqlQuery query(DbConnections::logDatabase());
        query.exec(QStringLiteral("DELETE FROM logs WHERE timestamp < strftime('%s', 'now', '-")
                   + QString::number(days) + QStringLiteral(" day')"));
    });
}

QFuture<void> RotationDBService::removeKktLogs()
{
    const int days = kktLogsRetentionDays;
    return QtConcurrent::run(QThreadPool::globalInstance(), [days] {
        const QDateTime cutoff = QDateTime::currentDateTime().addDays(-days);
        const QFileInfoList files = QDir(kktLogsDir()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo &file : files)
            if (file.lastModified() < cutoff)
                QFile::remove(file.absoluteFilePath());
    });
}

QFuture<void> RotationDBService::vacuum()
{
    return QtConcurrent::run(QThreadPool::globalInstance(), [this] {
        vacuumIfNeeded(DbConnections::database(), QStringLiteral("point"));
        vacuumIfNeeded(DbConnections::logDatabase(), QStringLiteral("logs"));
    });
}

void RotationDBService::vacuumIfNeeded(QSqlDatabase db, QString name)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA freelist_count")) || !query.next()) {
        QString text;
        QDebug(&text).nospace() << "[ROTATIONDB] op=vacuum db=" << name
                                << " status=error stage=freelistCount err=" << query.lastError().text().trimmed();
        log(text, "RotationDBService::vacuumIfNeeded", __LINE__, LogLevel::Warning);
        return;
    }
    const int freePages = query.value(0).toInt();
    if (freePages < vacuumFreePagesThreshold)
        return;
    query.finish();
    QString text;
    if (query.exec(QStringLiteral("VACUUM"))) {
        QDebug(&text).nospace() << "[ROTATIONDB] op=vacuum db=" << name << " status=ok freePages=" << freePages;
        log(text, "RotationDBService::vacuumIfNeeded", __LINE__, LogLevel::Info);
        return;
    }
    QDebug(&text).nospace() << "[ROTATIONDB] op=vacuum db=" << name << " status=error freePages=" << freePages
                            << " err=" << query.lastError().text().trimmed();
    log(text, "RotationDBService::vacuumIfNeeded", __LINE__, LogLevel::Warning);
}
