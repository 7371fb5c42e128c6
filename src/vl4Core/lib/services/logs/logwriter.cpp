#include "services/logs/logwriter.h"

#include "services/logs/logmigrations.h"
#include "shared/exceptions/dbexception.h"
#include "shared/kktlogsarchive.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/dbtuning.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QPromise>
#include <QSqlError>
#include <QStringList>
#include <QThread>
#include <QVariant>

namespace {

const QString mainConnectionName = QStringLiteral("logs_connection");
// While another connection holds the write lock longer than the busy time-out, the batch is kept
// and tried again after this pause.
constexpr unsigned long busyRetryPauseMs = 200;

thread_local bool t_storingThread = false;

bool isBusy(const QSqlError &error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    // SQLITE_BUSY and SQLITE_LOCKED with any of their extended codes.
    return number && ((code & 0xFF) == 5 || (code & 0xFF) == 6);
}

QVariant textOrNull(const QString &text)
{
    return text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

} // namespace

LogWriter::LogWriter(QObject *parent) : QObject(parent)
{
    m_migrations.push_back(std::make_unique<InitLogMigration>());
    m_migrations.push_back(std::make_unique<LogCategoryMigration>());
}

LogWriter::~LogWriter()
{
    if (!m_thread)
        return;
    {
        QMutexLocker locker(&m_lock);
        m_stopping = true;
        m_wake.wakeAll();
    }
    m_thread->wait();
    delete m_thread;
}

bool LogWriter::isStoringThread()
{
    return t_storingThread;
}

void LogWriter::start()
{
    QSqlDatabase db = QSqlDatabase::contains(mainConnectionName)
        ? QSqlDatabase::database(mainConnectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mainConnectionName);
    db.close();
    db.setHostName(QStringLiteral("velmora"));
    db.setDatabaseName(logsDbPath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    DbConnections::setLogSettings(db);
    db.open();
    DbTuning::applyPragmas(db);
    migrate(db);

    if (!m_thread) {
        m_thread = QThread::create([this] { runThread(); });
        m_thread->setObjectName(QStringLiteral("log-writer"));
        m_thread->start();
    }
}

// The steps not yet recorded run in one transaction with their records: a step that fails takes the
// steps of this start with it, and nothing that was there before is dropped.
void LogWriter::migrate(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    QStringList applied;
    if (query.exec(QStringLiteral("SELECT * FROM migrations"))) {
        while (query.next())
            applied.append(query.value(QStringLiteral("name")).toString());
    }
    query.finish();

    std::vector<IMigration *> pending;
    for (const std::unique_ptr<IMigration> &migration : m_migrations)
        if (!applied.contains(migration->name()))
            pending.push_back(migration.get());
    if (pending.empty() || !query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return;
    for (IMigration *migration : pending) {
        const bool applied = migration->up(db);
        QSqlQuery record(db);
        if (!applied || !record.prepare(QStringLiteral("INSERT INTO migrations (name) VALUES (?)"))) {
            query.exec(QStringLiteral("ROLLBACK"));
            return;
        }
        record.addBindValue(migration->name());
        if (!record.exec()) {
            query.exec(QStringLiteral("ROLLBACK"));
            return;
        }
    }
    if (!query.exec(QStringLiteral("COMMIT")))
        query.exec(QStringLiteral("ROLLBACK"));
}

void LogWriter::clear()
{
    const QSqlDatabase db = DbConnections::logDatabase();
    for (auto it = m_migrations.rbegin(); it != m_migrations.rend(); ++it)
        (*it)->down(db);
}

void LogWriter::write(const QString &str, const QString &className, const QString &functionName, int lineNumber,
                      int lvl, const QString &category)
{
    if (str.isEmpty())
        return;
    Item item;
    item.record = Record{QDateTime::currentSecsSinceEpoch(), lvl, str, className, functionName, lineNumber, category};
    QMutexLocker locker(&m_lock);
    if (m_queuedRecords >= maxQueuedRecords)
        return;
    m_queue.append(std::move(item));
    ++m_queuedRecords;
    ++m_enqueued;
    m_wake.wakeOne();
}

void LogWriter::enqueueJob(Job job)
{
    Item item;
    item.job = std::move(job);
    QMutexLocker locker(&m_lock);
    m_queue.append(std::move(item));
    ++m_enqueued;
    m_wake.wakeOne();
}

QFuture<QSqlQuery> LogWriter::read(int limit, int minLevel)
{
    auto promise = std::make_shared<QPromise<QSqlQuery>>();
    QFuture<QSqlQuery> future = promise->future();
    promise->start();
    enqueueJob([promise, limit, minLevel](const QSqlDatabase &db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT * FROM logs WHERE is_sync = 0 AND (level >= :level OR category IS NOT "
                                     "NULL) ORDER BY id LIMIT :limit"));
        query.bindValue(QStringLiteral(":level"), minLevel);
        query.bindValue(QStringLiteral(":limit"), limit);
        if (query.exec())
            promise->addResult(AsyncSQLQuery::detachedQuery(query));
        else
            promise->setException(DBException(query.lastError()));
        promise->finish();
    });
    return future;
}

QFuture<void> LogWriter::synced(const QList<int> &ids)
{
    if (ids.isEmpty())
        return QtFuture::makeReadyFuture();
    QStringList numbers;
    numbers.reserve(ids.size());
    for (int id : ids)
        numbers.append(QString::number(id));
    const QString sql = QStringLiteral("UPDATE logs SET is_sync = 1 WHERE id IN (%1) ").arg(numbers.join(u','));
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    enqueueJob([promise, sql](const QSqlDatabase &db) {
        QSqlQuery query(db);
        query.exec(sql);
        promise->finish();
    });
    return future;
}

bool LogWriter::flush(int timeoutMs)
{
    QMutexLocker locker(&m_lock);
    if (!m_thread)
        return m_queue.isEmpty();
    const quint64 target = m_enqueued;
    const QDeadlineTimer deadline(timeoutMs);
    while (m_done < target)
        if (!m_handled.wait(&m_lock, deadline))
            return m_done >= target;
    return true;
}

void LogWriter::runThread()
{
    t_storingThread = true;
    for (;;) {
        QList<Item> items;
        {
            QMutexLocker locker(&m_lock);
            while (m_queue.isEmpty() && !m_stopping)
                m_wake.wait(&m_lock);
            if (m_queue.isEmpty())
                break;
            items.swap(m_queue);
            m_queuedRecords = 0;
        }
        handle(items);
        QMutexLocker locker(&m_lock);
        m_done += items.size();
        m_handled.wakeAll();
    }
}

void LogWriter::handle(const QList<Item> &items)
{
    QList<Record> batch;
    for (const Item &item : items) {
        if (!item.job) {
            batch.append(item.record);
            continue;
        }
        storeWithRetry(batch);
        batch.clear();
        item.job(DbConnections::logDatabase());
    }
    storeWithRetry(batch);
}

void LogWriter::storeWithRetry(const QList<Record> &batch)
{
    if (batch.isEmpty())
        return;
    while (store(DbConnections::logDatabase(), batch) == StoreOutcome::Busy) {
        {
            QMutexLocker locker(&m_lock);
            if (m_stopping)
                return;
        }
        QThread::msleep(busyRetryPauseMs);
    }
}

LogWriter::StoreOutcome LogWriter::store(const QSqlDatabase &db, const QList<Record> &batch)
{
    if (!db.isOpen())
        return StoreOutcome::Failed;
    QSqlQuery transaction(db);
    if (!transaction.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return isBusy(transaction.lastError()) ? StoreOutcome::Busy : StoreOutcome::Failed;
    QSqlQuery insert(db);
    // Without the table (the store was cleared) the records are dropped until the next start.
    if (!insert.prepare(QStringLiteral(
            "INSERT INTO logs (timestamp, level, message, file, line, function, is_sync, category) VALUES "
            "(:timestamp, :level, :message, :file, :line, :function, 0, :category)"))) {
        transaction.exec(QStringLiteral("ROLLBACK"));
        return StoreOutcome::Failed;
    }
    for (const Record &record : batch) {
        insert.bindValue(QStringLiteral(":timestamp"), record.timestamp);
        insert.bindValue(QStringLiteral(":level"), record.level);
        insert.bindValue(QStringLiteral(":message"), record.message);
        insert.bindValue(QStringLiteral(":file"), textOrNull(record.file));
        insert.bindValue(QStringLiteral(":line"), record.line);
        insert.bindValue(QStringLiteral(":function"), record.function.isNull() ? QStringLiteral("") : record.function);
        insert.bindValue(QStringLiteral(":category"),
                         record.category.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(record.category));
        insert.exec();
    }
    if (transaction.exec(QStringLiteral("COMMIT")))
        return StoreOutcome::Stored;
    const bool busy = isBusy(transaction.lastError());
    transaction.exec(QStringLiteral("ROLLBACK"));
    return busy ? StoreOutcome::Busy : StoreOutcome::Failed;
}
