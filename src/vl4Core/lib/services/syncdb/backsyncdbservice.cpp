#include "services/syncdb/backsyncdbservice.h"

#include "services/syncdb/changetext.h"

#include "models/entity/sync.h"
#include "models/syncmodel.h"
#include "repos/envrepo.h"
#include "repos/syncrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/ordernumber/ordernumberservice.h"
#include "services/syncdb/local/change.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/syncdb/local/synctables.h"
#include "services/vlapi/vlapi.h"
#include "shared/alivecontinuation.h"
#include "shared/datetimeutils.h"
#include "shared/exceptions/appexception.h"
#include "shared/exceptions/dbexception.h"
#include "shared/exceptions/networkexception.h"
#include "shared/exceptions/textexception.h"
#include "shared/exceptions/vlapiexception.h"
#include "shared/pooltask.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/dbtuning.h"
#include "shared/sql/preparedstatements.h"
#include "services/syncdb/local/journalstatements.h"
#include "shared/sql/transactionguard.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <QDeadlineTimer>
#include <QtConcurrentRun>

#include <sqlite3.h>

#include <chrono>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString kLogFile = QStringLiteral("vl4Core/lib/services/syncdb/backsyncdbservice");

void log(const QString &function, int level, const QString &text)
{
    writeLog(text, kLogFile, QStringLiteral("BackSyncDBService::") + function, 0, level);
}

// A text value of a log record: in double quotes, quotes and backslashes escaped.
QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

// A measured server clock counts while the device clock has not been moved since the measurement.
bool clockHolds(const ServerClock &clock)
{
    if (!clock.timer.isValid())
        return false;
    const qint64 wallElapsed = QDateTime::currentMSecsSinceEpoch() - clock.measuredAt;
    return qAbs(wallElapsed - clock.timer.elapsed()) <= 60000;
}

QString entityKey(const QString &table, const QString &uuid)
{
    return table + u'/' + uuid;
}

// Its rows are read once, front to back: none is kept by the query for going back.
QSqlQuery execSql(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(DbConnections::database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DBException(query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DBException(query.lastError());
    return query;
}

// A read the passes run several times each, kept prepared on the thread's connection between runs
// (parsing it anew cost more than running it); prepared for this run alone while the kept one is read.
class KeptSql
{
public:
    explicit KeptSql(const QString &sql, const QVariantList &values = {})
    {
        m_query = PreparedStatements::acquire(sql);
        if (!m_query) {
            m_own.emplace(DbConnections::database());
            m_own->setForwardOnly(true);
            if (!m_own->prepare(sql))
                throw DBException(m_own->lastError());
            m_query = &*m_own;
        }
        for (int i = 0; i < values.size(); ++i)
            m_query->bindValue(i, values.at(i));
        if (!m_query->exec()) {
            const QSqlError failure = m_query->lastError();
            release(false);
            throw DBException(failure);
        }
    }
    ~KeptSql() { release(true); }
    KeptSql(const KeptSql &) = delete;
    KeptSql &operator=(const KeptSql &) = delete;

    bool next() { return m_query->next(); }
    QVariant value(int column) const { return m_query->value(column); }

private:
    void release(bool succeeded)
    {
        if (m_query && !m_own)
            PreparedStatements::release(m_query, succeeded);
        m_query = nullptr;
    }

    QSqlQuery *m_query = nullptr;
    std::optional<QSqlQuery> m_own;
};

// A read stepped straight through SQLite, kept prepared on the thread's connection between runs as
// KeptSql's are, or prepared for this run alone where none can be kept. Reset when the run ends, so that
// it holds no read of the database until the next.
class KeptStatement
{
public:
    KeptStatement(sqlite3 *handle, const QString &sql)
    {
        m_query = PreparedStatements::acquire(sql);
        if (m_query) {
            const QVariant kept = m_query->result() ? m_query->result()->handle() : QVariant();
            if (kept.isValid() && qstrcmp(kept.typeName(), "sqlite3_stmt*") == 0)
                m_statement = *static_cast<sqlite3_stmt *const *>(kept.constData());
            if (!m_statement || sqlite3_db_handle(m_statement) != handle) {
                PreparedStatements::release(m_query, false);
                m_query = nullptr;
                m_statement = nullptr;
            }
        }
        if (m_statement)
            return;
        const QByteArray text = sql.toUtf8();
        const int code = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_statement, nullptr);
        if (code != SQLITE_OK) {
            sqlite3_finalize(std::exchange(m_statement, nullptr));
            throw DBException(
                LocalSync::sqliteError(handle, "Unable to execute statement", QSqlError::StatementError, code));
        }
    }
    ~KeptStatement()
    {
        if (!m_query) {
            sqlite3_finalize(m_statement);
            return;
        }
        const bool ran = sqlite3_reset(m_statement) == SQLITE_OK;
        sqlite3_clear_bindings(m_statement);
        PreparedStatements::release(m_query, ran);
    }
    KeptStatement(const KeptStatement &) = delete;
    KeptStatement &operator=(const KeptStatement &) = delete;

    sqlite3_stmt *get() const { return m_statement; }

private:
    QSqlQuery *m_query = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

// This thread's connection to the point database, as SQLite's handle.
sqlite3 *connectionHandle()
{
    sqlite3 *handle = DbTuning::handle(DbConnections::database());
    if (!handle)
        throw DBException(QSqlError(QStringLiteral("Driver not loaded"), QStringLiteral("Driver not loaded"),
                                    QSqlError::ConnectionError));
    return handle;
}

// Steps a read to its next row: false at its end; a failure of the database is raised.
bool stepRow(sqlite3_stmt *statement);

} // namespace

// Where the point database stands for this thread's connection: another connection's commit changes
// the first count, a write through this connection the second.
BackSyncDBService::JournalVersion BackSyncDBService::journalVersion()
{
    sqlite3 *const handle = connectionHandle();
    JournalVersion version;
    version.handle = handle;
    {
        const KeptStatement committed(handle, QStringLiteral("PRAGMA data_version"));
        version.committed = stepRow(committed.get()) ? sqlite3_column_int64(committed.get(), 0) : -1;
    }
    version.written = sqlite3_total_changes64(handle);
    return version;
}

namespace {

// Steps a read to its next row: false at its end; a failure of the database is raised.
bool stepRow(sqlite3_stmt *statement)
{
    const int stepped = sqlite3_step(statement);
    if (stepped == SQLITE_ROW)
        return true;
    if (stepped == SQLITE_DONE)
        return false;
    throw DBException(LocalSync::sqliteError(sqlite3_db_handle(statement), "Unable to fetch row",
                                             QSqlError::ConnectionError, stepped));
}

// A column's value as the Qt driver gives it and QVariant::toString() reads it: SQLite's UTF-16 text,
// and a null string for NULL. Stored UTF-8 converts to the same text here as in SQLite; only other bytes
// take SQLite's own conversion.
QString columnText(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column)).toString();
    case SQLITE_BLOB:
        return QString::fromUtf8(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    default:
        break;
    }
    const QByteArrayView bytes(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                               sqlite3_column_bytes(statement, column));
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    const auto *text = static_cast<const QChar *>(sqlite3_column_text16(statement, column));
    return QString(text, sqlite3_column_bytes16(statement, column) / qsizetype(sizeof(QChar)));
}

// A text column's value in UTF-8, as the Qt driver's text of it converts back: its stored bytes when they
// are UTF-8 already, without the round trip through UTF-16.
QByteArray columnUtf8(sqlite3_stmt *statement, int column)
{
    if (sqlite3_column_type(statement, column) == SQLITE_TEXT) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        QByteArray bytes(text, sqlite3_column_bytes(statement, column));
        if (bytes.isValidUtf8())
            return bytes;
    }
    return columnText(statement, column).toUtf8();
}

// A column's value as the Qt driver gives it and QVariant::toInt() reads it.
int columnInt(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column))).toInt();
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column)).toInt();
    default:
        return QVariant(columnText(statement, column)).toInt();
    }
}

// A network error code of the transport failures after which a smaller batch may get through.
bool shrinksBatch(const AppException &failure)
{
    const auto *network = dynamic_cast<const NetworkException *>(&failure);
    if (!network)
        return false;
    switch (network->code()) {
    case 2: case 4: case 5: case 7: case 8: case 99:
        return true;
    default:
        return network->httpStatus() == 413;
    }
}

// The body's "id" as the integer it holds (through a double, an id past 2^53 would name its neighbour);
// 0 when it is missing or not a 64-bit whole number.
qint64 documentId(const QJsonObject &body)
{
    return body.value(QStringLiteral("id")).toInteger(0);
}

bool isWholeNumber(const QJsonValue &value)
{
    return value.isDouble() && value.toDouble() == double(qint64(value.toDouble()));
}

// A queued document that can be sent: its name has a resource and its operation is one we know; a
// change or removal names the document by an integer id. Anything else would reach a wrong resource
// or none at all, so it is set aside with this reason rather than counted as sent.
QString unsendableReason(const QMap<QString, QString> &paths, const QString &name, const QJsonObject &body)
{
    if (!paths.contains(name))
        return QStringLiteral("Неизвестный документ: %1").arg(name);
    const QString operation = body.value(QStringLiteral("type_operation")).toString();
    if (operation != QLatin1String("post") && operation != QLatin1String("patch")
        && operation != QLatin1String("delete"))
        return QStringLiteral("Неизвестная операция документа: %1").arg(operation);
    if (operation != QLatin1String("post") && !isWholeNumber(body.value(QStringLiteral("id"))))
        return QStringLiteral("Документ без номера: %1").arg(operation);
    return QString();
}

// Ends the promise as the future ends: with its failure, cancelled, or done.
void settleWhenEnded(QFuture<void> future, const std::shared_ptr<QPromise<void>> &promise)
{
    onCanceledOnce(thenOnce(future, [promise](QFuture<void> ended) {
                  try {
                      ended.waitForFinished();
                  } catch (...) {
                      promise->setException(std::current_exception());
                  }
                  promise->finish();
              }), [promise] {
            promise->future().cancel();
            promise->finish();
        });
}

// A forced synchronisation counted in flight from its start until it has taken its document step or been
// let go without it.
class ForcedChain
{
public:
    explicit ForcedChain(std::atomic<int> &inFlight) : m_inFlight(inFlight) { ++m_inFlight; }
    ~ForcedChain() { end(); }
    ForcedChain(const ForcedChain &) = delete;
    ForcedChain &operator=(const ForcedChain &) = delete;

    // The count is the last thing touched: the service may be gone right after.
    void end()
    {
        if (!m_ended.exchange(true))
            --m_inFlight;
    }

private:
    std::atomic<int> &m_inFlight;
    std::atomic<bool> m_ended{false};
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// The gate

QFuture<void> SingleFlightGate::run(std::function<void()> task)
{
    QFuture<void> future;
    if (enter(&future))
        (pool ? pool : QThreadPool::globalInstance())->start([this, task = std::move(task)] { runTask(task); });
    return future;
}

QFuture<void> SingleFlightGate::runHere(const std::function<void()> &task)
{
    QFuture<void> future;
    if (enter(&future))
        runTask(task);
    return future;
}

bool SingleFlightGate::enter(QFuture<void> *future)
{
    auto promise = QSharedPointer<QPromise<void>>::create();
    promise->start();
    *future = promise->future();
    QMutexLocker locker(&mutex);
    waiters.append(promise);
    if (running)
        return false;
    running = true;
    return true;
}

void SingleFlightGate::runTask(const std::function<void()> &task)
{
    std::exception_ptr failure;
    try {
        task();
    } catch (...) {
        failure = std::current_exception();
    }
    QList<QSharedPointer<QPromise<void>>> taken;
    {
        QMutexLocker locker(&mutex);
        taken.swap(waiters);
        running = false;
    }
    for (const auto &waiter : taken) {
        if (failure)
            waiter->setException(failure);
        waiter->finish();
    }
}

bool SingleFlightGate::isRunning()
{
    QMutexLocker locker(&mutex);
    return running;
}

// ---------------------------------------------------------------------------------------------------
// Waiting for the back end

struct BackSyncDBService::RequestWaits
{
    QMutex mutex;
    QWaitCondition answered;
    bool givenUp = false;
};

QJsonObject BackSyncDBService::answerOf(QFuture<QJsonObject> request)
{
    const std::shared_ptr<RequestWaits> waits = m_requestWaits;
    thenOnce(request, [waits](QFuture<QJsonObject>) {
        QMutexLocker locker(&waits->mutex);
        waits->answered.wakeAll();
    });
    {
        QMutexLocker locker(&waits->mutex);
        while (!request.isFinished() && !waits->givenUp)
            waits->answered.wait(&waits->mutex);
        // A given-up request is left to the client, which lets its reply go when it ends.
        if (!request.isFinished())
            throw NetworkException(QNetworkReply::OperationCanceledError, 1, QJsonObject());
    }
    return request.result();
}

void BackSyncDBService::giveUpRequests(qint64 waitedMs)
{
    QMutexLocker locker(&m_requestWaits->mutex);
    if (m_requestWaits->givenUp)
        return;
    m_requestWaits->givenUp = true;
    m_requestWaits->answered.wakeAll();
    locker.unlock();
    log(QStringLiteral("giveUpRequests"), LogLevel::Warning,
        QStringLiteral("[SYNC] op=wait status=given_up waited_ms=%1").arg(waitedMs));
}

bool BackSyncDBService::requestsGivenUp() const
{
    QMutexLocker locker(&m_requestWaits->mutex);
    return m_requestWaits->givenUp;
}

void BackSyncDBService::waitTurningEvents(const std::function<bool()> &done, qint64 startMs, qint64 limitMs)
{
    while (!done()) {
        const qint64 waited = m_nowMs() - startMs;
        if (limitMs >= 0 && waited >= limitMs)
            giveUpRequests(waited);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        if (!done())
            QThread::msleep(2);
    }
}

// ---------------------------------------------------------------------------------------------------
// Marks of accepted batches

// A hub's backlog goes out batch after batch. The back end's answer to one batch is in long before its
// marks are on disk, so the marks (and the back end's time, "last_update") are written by a thread of
// their own, in the order the answers came, while the passes read and send the next batches. The writer
// gathers several answers' marks into one transaction: every commit of the journal made each pass's
// reads start again from cold pages and cost the passes' disk its flush. A row is marked only after the
// back end accepted it; until its mark is on disk the passes neither read it again nor count it as
// pending, and a crash before then sends it once more, as a crash between an answer and its mark always
// did. A pass that leaves no full batch behind, any failure, a forced synchronisation and stop() wait
// for the marks, and have what is gathered written at once.
struct BackSyncDBService::UploadMarks
{
    // At most this many answers' marks wait for the writer before the next batch is read.
    static constexpr int queueLimit = 16;
    // The writer takes the marks once this many answers with rows are in, or once it has gathered for
    // gatherMs since it found the first of them; answers without rows are written at once.
    static constexpr int gatherAnswers = 4;
    qint64 gatherMs = 200;

    QThreadPool writer;
    mutable QMutex mutex;
    QWaitCondition changed;
    QList<QString> uuids;          // accepted rows not yet taken by the writer
    QList<qint64> ids;             // the same rows' ids
    QString lastUpdate;            // the newest "last_update" not yet taken by the writer
    int queued = 0;                // answers with rows not yet taken by the writer
    int answered = 0;              // of them, the answers whose marks and time are all queued
    bool writing = false;          // the writer runs or is about to
    bool hurried = false;          // someone waits for the marks: what is gathered goes at once
    QWaitCondition gathered;       // wakes a gathering writer
    QSet<qint64> unmarked;         // the ids of accepted rows whose mark is not on disk yet
    std::unique_ptr<AppException> failure; // the last write that failed, not yet raised
    // Counting the pending rows reads the whole backlog: while one is being sent it is counted again
    // at most once a second, and once more when the marks have caught up with the pass.
    static constexpr qint64 countEveryMs = 1000;
    QElapsedTimer counted;
    bool countDue = false;

    UploadMarks()
    {
        writer.setMaxThreadCount(1);
        writer.setExpiryTimeout(-1);
    }
    // The writer uses the members below: it ends before they go, without gathering any longer.
    ~UploadMarks()
    {
        {
            QMutexLocker locker(&mutex);
            hurried = true;
            gathered.wakeAll();
        }
        writer.waitForDone();
    }
};

void BackSyncDBService::queueMarks(const QList<QString> &uuids, const QList<qint64> &ids, const QString &lastUpdate,
                                   bool answerQueued)
{
    UploadMarks &marks = *m_marks;
    QMutexLocker locker(&marks.mutex);
    marks.uuids.append(uuids);
    marks.ids.append(ids);
    for (const qint64 id : ids)
        marks.unmarked.insert(id);
    if (!lastUpdate.isEmpty())
        marks.lastUpdate = lastUpdate;
    // The back end's time takes the place of the one queued before it: only rows make the queue grow.
    if (!uuids.isEmpty())
        ++marks.queued;
    // An answer counts towards the gathering once its time is queued too, so that its marks and its
    // time go in the same transaction.
    if (answerQueued && marks.answered < marks.queued && ++marks.answered >= UploadMarks::gatherAnswers)
        marks.gathered.wakeAll();
    if (marks.writing)
        return;
    marks.writing = true;
    marks.writer.start([this, &marks] {
        for (;;) {
            QList<QString> uuids;
            QList<qint64> ids;
            QString lastUpdate;
            {
                QMutexLocker locker(&marks.mutex);
                const QDeadlineTimer gathering(marks.gatherMs);
                while (!marks.hurried && marks.queued > 0 && marks.answered < UploadMarks::gatherAnswers
                       && !gathering.hasExpired())
                    marks.gathered.wait(&marks.mutex, gathering);
                if (marks.uuids.isEmpty() && marks.lastUpdate.isEmpty()) {
                    marks.queued = 0;
                    marks.answered = 0;
                    marks.writing = false;
                    marks.hurried = false;
                    marks.changed.wakeAll();
                    return;
                }
                uuids.swap(marks.uuids);
                ids.swap(marks.ids);
                lastUpdate = std::exchange(marks.lastUpdate, QString());
                marks.queued = 0;
                marks.answered = 0;
                marks.changed.wakeAll();
            }
            std::unique_ptr<AppException> failure;
            try {
                TransactionGuard transaction;
                // The model's own marking would count the backlog after every answer; the writer
                // counts it itself once the marks are committed. A journal switched off refuses the
                // marks through the model, as it refuses every write. The rows are found by their
                // ids, runs of them as ranges, rather than by a list of their keys.
                if (!uuids.isEmpty())
                    (m_env->syncModel.isDisabled() ? m_env->syncModel.synced(uuids) : SyncRepo::syncedIds(ids))
                        .waitForFinished();
                if (!lastUpdate.isEmpty())
                    ENVRepo::insertENV(QStringLiteral("last_update"), lastUpdate);
                transaction.commit();
            } catch (const AppException &written) {
                failure.reset(written.clone());
            }
            QMutexLocker locker(&marks.mutex);
            // Counted once the marks are visible to every connection.
            if (!uuids.isEmpty()) {
                marks.countDue = true;
                if (!marks.counted.isValid() || marks.counted.elapsed() >= UploadMarks::countEveryMs)
                    countMarked();
            }
            // Rows whose marks failed are pending again: a later pass sends them once more.
            for (const qint64 id : std::as_const(ids))
                marks.unmarked.remove(id);
            if (failure) {
                log(QStringLiteral("queueMarks"), LogLevel::Warning,
                    QStringLiteral("[SYNC] op=mark status=error rows=%1 msg=%2")
                        .arg(uuids.size())
                        .arg(quoted(failure->message())));
                marks.failure = std::move(failure);
            }
            marks.changed.wakeAll();
        }
    });
}

void BackSyncDBService::countMarked()
{
    m_marks->countDue = false;
    m_marks->counted.start();
    m_env->syncModel.recount();
}

void BackSyncDBService::setMarksGathering(qint64 ms)
{
    QMutexLocker locker(&m_marks->mutex);
    m_marks->gatherMs = ms;
}

void BackSyncDBService::hurryMarks()
{
    if (!m_marks->writing)
        return;
    m_marks->hurried = true;
    m_marks->gathered.wakeAll();
}

void BackSyncDBService::waitForMarks()
{
    UploadMarks &marks = *m_marks;
    QMutexLocker locker(&marks.mutex);
    hurryMarks();
    while (marks.writing)
        marks.changed.wait(&marks.mutex);
    if (marks.countDue)
        countMarked();
    if (const std::unique_ptr<AppException> failure = std::move(marks.failure)) {
        locker.unlock();
        failure->raise();
    }
}

void BackSyncDBService::waitForMarkRoom()
{
    UploadMarks &marks = *m_marks;
    QMutexLocker locker(&marks.mutex);
    while (marks.queued >= UploadMarks::queueLimit) {
        hurryMarks();
        marks.changed.wait(&marks.mutex);
    }
    if (const std::unique_ptr<AppException> failure = std::move(marks.failure)) {
        locker.unlock();
        failure->raise();
    }
}

bool BackSyncDBService::marksWritten()
{
    QMutexLocker locker(&m_marks->mutex);
    if (m_marks->writing) {
        hurryMarks();
        return false;
    }
    if (m_marks->countDue)
        countMarked();
    return true;
}

QSet<qint64> BackSyncDBService::unmarkedRows(bool *marksFailed) const
{
    QMutexLocker locker(&m_marks->mutex);
    if (marksFailed)
        *marksFailed = m_marks->failure != nullptr;
    return m_marks->unmarked;
}

qint64 BackSyncDBService::readFrom(bool marksFailed)
{
    // Rows whose marks failed are pending again below it.
    if (marksFailed)
        m_known.acceptedUpTo = 0;
    return qMax(m_known.pendingFrom, m_known.acceptedUpTo);
}

// ---------------------------------------------------------------------------------------------------
// The next batch of a backlog

// A hub's backlog goes out one full batch per pass, each pass right after the last. The pass thread
// would wait idle for the back end's answer to its batch; meanwhile it reads the batch after it, which
// starts where this batch's read ended, and writes that batch's request body. Nothing is sent or marked
// early: the batch is kept only once the back end accepted the one before it, and the next pass sends
// it only after checking that a read of its own would give the same batch. A body written more than
// aheadStampMs before it would go, or under another reading of the back end's clock, is written again,
// so its entities carry the time they are sent, as they always did.
struct BackSyncDBService::NextBatch
{
    static constexpr qint64 aheadStampMs = 500;

    int generation = 0;
    int limit = 0;
    qint64 from = 0;
    Batch batch;
    QSet<QString> held;
    QSet<QString> blocked;
    qint64 readEnd = 0;
    bool readClean = false;
    QList<qint64> stepped;
    // The journal as it stood before the batch was read.
    JournalVersion version;
    // The rows of the batch, as its acceptance marks them.
    QList<QString> uuids;
    QList<qint64> ids;
    // The request body, when the whole batch goes out in one exchange.
    bool written = false;
    QFuture<VLAPI::PackedBody> body;
    qint64 stampMs = 0;
    bool clockHeld = false;
    qint64 clockOffset = 0;
};

std::unique_ptr<BackSyncDBService::NextBatch> BackSyncDBService::readAhead(int limit, qint64 from)
{
    auto next = std::make_unique<NextBatch>();
    next->generation = m_knownGeneration.load();
    next->limit = limit;
    next->from = from;
    next->version = journalVersion();
    PassState state;
    heldEntities(state);
    RowsRead read;
    next->batch = readRows(limit, state, from, unmarkedRows(), &read);
    // Past the end of the backlog rows added meanwhile would join a read of the next pass; a row
    // accepted before and passed over is one whose mark may be written, or fail, meanwhile.
    if (read.rows < limit || read.passedUnmarked)
        return nullptr;
    next->held = state.held;
    next->blocked = state.blocked;
    next->readEnd = state.readEnd;
    next->readClean = state.readClean;
    next->stepped = std::move(read.stepped);
    next->uuids.reserve(limit);
    next->ids.reserve(limit);
    for (const BatchEntry &entry : std::as_const(next->batch)) {
        next->uuids.append(entry.uuids);
        next->ids.append(entry.ids);
    }
    for (const BatchEntry &entry : std::as_const(next->batch)) {
        bool parentBlocked = false;
        for (const QString &parent : parentKeys(entry.name, entry.fields))
            parentBlocked = parentBlocked || state.blocked.contains(parent);
        // Only a batch that goes out whole has its body written ahead.
        if (parentBlocked || state.held.contains(entityKey(entry.name, entry.entity_uuid)))
            return next;
    }
    const ServerClock clock = m_env->serverClock.get();
    next->clockHeld = clockHolds(clock);
    next->clockOffset = clock.offset;
    next->stampMs = nextTimestamp();
    // Packed meanwhile by another thread, while this one goes on to the answer to the batch on its way;
    // the pass that sends the body takes the packing over if it has not started by then.
    next->body = QtConcurrent::run(
        QThreadPool::globalInstance(),
        [text = changesText(next->batch,
                            dateTimeToIsoText(QDateTime::fromMSecsSinceEpoch(next->stampMs, Qt::UTC)))] {
            return VLAPI::packBody(text);
        });
    next->written = true;
    return next;
}

bool BackSyncDBService::takeNext(std::unique_ptr<NextBatch> next, int limit, PassState &state, Batch &batch)
{
    if (!next || next->generation != m_knownGeneration.load() || next->limit != limit)
        return false;
    bool marksFailed = false;
    (void)unmarkedRows(&marksFailed);
    if (marksFailed || readFrom(false) != next->from || state.held != next->held || state.blocked != next->blocked)
        return false;
    // The same rows pending from the same start: none marked, removed, set aside or released since.
    // Ids are never given twice and rows are only added after the last one; a row's body never
    // changes. None of these rows was sent, so none waits for its mark. Where nothing at all was
    // written to the database since the batch was read, its rows are not stepped again.
    if (journalVersion() != next->version) {
        // Where the read went over pending rows alone, the rows themselves are stepped, one after the
        // other; past rows no longer pending the index of the pending ones passes them by.
        const bool dense = next->readEnd - next->from <= 2 * qint64(next->stepped.size());
        const KeptStatement pending(connectionHandle(),
                                    dense ? QStringLiteral("SELECT id FROM sync NOT INDEXED WHERE id >= ? AND id < ? "
                                                           "AND is_sync = 0 AND upload_error IS NULL ORDER BY id")
                                          : QStringLiteral("SELECT id FROM sync WHERE id >= ? AND id < ? AND is_sync = 0 "
                                                           "AND upload_error IS NULL ORDER BY id"));
        sqlite3_bind_int64(pending.get(), 1, next->from);
        sqlite3_bind_int64(pending.get(), 2, next->readEnd);
        for (const qint64 id : std::as_const(next->stepped)) {
            if (!stepRow(pending.get()) || sqlite3_column_int64(pending.get(), 0) != id)
                return false;
        }
        if (stepRow(pending.get()))
            return false;
    }
    batch = std::move(next->batch);
    state.readEnd = next->readEnd;
    state.readClean = next->readClean;
    state.rowsListed = true;
    state.rowUuids = std::move(next->uuids);
    state.rowIds = std::move(next->ids);
    if (next->written)
        state.written = std::move(next);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Life

BackSyncDBService::BackSyncDBService(VLAPI *api, AppEnv *env, LocalSync::SyncJournal *journal, QObject *parent)
    : ISyncDBService(env, parent), m_api(api), m_journal(journal), m_requestWaits(std::make_shared<RequestWaits>()),
      m_marks(std::make_unique<UploadMarks>()), m_passThread(std::make_unique<QThreadPool>())
{
    m_passThread->setMaxThreadCount(1);
    m_journalGate.pool = m_passThread.get();
    m_resourcePaths = {
        {QStringLiteral("orders"), QStringLiteral("/orders")},
        {QStringLiteral("warehouse_writeoff"), QStringLiteral("/warehouse/writeoffs")},
        {QStringLiteral("warehouse_invoice"), QStringLiteral("/warehouse/invoices")},
        {QStringLiteral("warehouse_inventory"), QStringLiteral("/warehouse/inventories")},
        {QStringLiteral("warehouse_produce"), QStringLiteral("/warehouse/produces")},
        {QStringLiteral("warehouse_moving"), QStringLiteral("/warehouse/movings")},
    };
    m_nowMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BackSyncDBService::update);
    if (m_env)
        connect(&m_env->isOnline, &PrivateEnvVariable::changed, this, &BackSyncDBService::onlineChanged);
}

BackSyncDBService::~BackSyncDBService() = default;

void BackSyncDBService::setClock(std::function<qint64()> monotonicMs)
{
    m_nowMs = std::move(monotonicMs);
}

bool BackSyncDBService::isConnect() const
{
    return m_env && m_env->isOnline.get();
}

QFuture<void> BackSyncDBService::terminalSync(bool withJournal)
{
    if (m_stopRequested.load() || !m_env || !m_api || requestsGivenUp())
        return QtFuture::makeReadyFuture();
    return m_journalGate.run([this, withJournal] { terminalExchange(withJournal); });
}

QFuture<void> BackSyncDBService::httpSync(bool withDocuments, bool here)
{
    if (m_stopRequested.load() || !m_env || !m_api || requestsGivenUp())
        return QtFuture::makeReadyFuture();
    if (here && !DbConnections::isGuiThread())
        return m_documentGate.runHere([this, withDocuments] { httpExchange(withDocuments); });
    return m_documentGate.run([this, withDocuments] { httpExchange(withDocuments); });
}

void BackSyncDBService::update()
{
    // The pass ends on a pool thread, possibly just after stop() saw the gate free and the service went.
    thenWhileAlive(terminalSync(true), this, [this] {
        if (isConnect() && !m_stopRequested.load())
            m_timer.start(m_morePending.load() ? 0 : m_env->syncConfig.get().http_sync_ms);
    });
    httpSync(true);
}

void BackSyncDBService::run()
{
    m_stopRequested = false;
    {
        QMutexLocker locker(&m_requestWaits->mutex);
        m_requestWaits->givenUp = false;
    }
    if (!isConnect()) {
        m_timer.stop();
        m_firstAttempt = false;
        releaseFirstSync();
        emit syncFinished();
        return;
    }
    if (m_timer.isActive())
        return;
    update();
    if (m_env->lastUpdate.get() > 0) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_waitingFirstSync.load())
                    return;
                log(QStringLiteral("run"), LogLevel::Debug,
                    QStringLiteral("[SYNC] op=firstSync status=released reason=local_data"));
                releaseFirstSync();
                emit syncFinished();
            },
            Qt::QueuedConnection);
    }
}

void BackSyncDBService::onlineChanged()
{
    if (!m_stopRequested.load())
        run();
}

void BackSyncDBService::releaseFirstSync()
{
    if (m_stopRequested.load())
        return;
    bool expected = true;
    if (m_waitingFirstSync.compare_exchange_strong(expected, false)) {
        emit waitingFirstSyncChanged();
        emit firstSyncFinished();
    }
}

void BackSyncDBService::stop()
{
    if (!m_waitingFirstSync.exchange(true))
        emit waitingFirstSyncChanged();
    m_firstAttempt = true;
    m_stopRequested = true;
    ++m_knownGeneration;
    m_timer.stop();
    // Passes, forced synchronisations and immediate writes use this service and its client until they
    // end; one that still waits for the back end after quitWaitMs gives up its request.
    waitTurningEvents(
        [this] {
            return !m_journalGate.isRunning() && !m_documentGate.isRunning() && m_immediateWrites.load() == 0
                   && m_forcedChains.load() == 0 && marksWritten();
        },
        m_nowMs(), quitWaitMs);
}

void BackSyncDBService::forceSync()
{
    syncAndWait();
}

QFuture<void> BackSyncDBService::forciblySync()
{
    // The pool thread that ends the journal pass asks this service for the document pass, after the gate
    // has let the journal pass go: the chain is counted until then, however the journal pass ended, so
    // stop() does not return in between. A stopped service starts no document pass.
    const auto chain = std::make_shared<ForcedChain>(m_forcedChains);
    const auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    onCanceledOnce(thenOnce(terminalSync(true), [this, chain, promise](QFuture<void> journal) {
                  try {
                      journal.waitForFinished();
                      // Ended on the journal pass's pool thread, which takes the document pass itself
                      // rather than handing it to another.
                      settleWhenEnded(httpSync(true, true), promise);
                  } catch (...) {
                      // A failed journal pass ends the chain with its failure and no document pass.
                      promise->setException(std::current_exception());
                      promise->finish();
                  }
                  chain->end();
              }), [chain, promise] {
            promise->future().cancel();
            promise->finish();
            chain->end();
        });
    return result;
}

QFuture<void> BackSyncDBService::syncAndWait(qint64 limitMs)
{
    if (!isConnect())
        return QtFuture::makeReadyFuture();
    m_timer.stop();
    const qint64 startMs = m_nowMs();
    const QFuture<void> journal = terminalSync(true);
    waitTurningEvents([&journal] { return journal.isFinished(); }, startMs, limitMs);
    const QFuture<void> documents = httpSync(true);
    waitTurningEvents([&documents] { return documents.isFinished(); }, startMs, limitMs);
    waitTurningEvents([this] { return marksWritten(); }, startMs, -1);
    m_timer.start(m_env->syncConfig.get().http_sync_ms);
    return QtFuture::makeReadyFuture();
}

// ---------------------------------------------------------------------------------------------------
// Journal

void BackSyncDBService::terminalExchange(bool withJournal)
{
    m_morePending = false;
    const SyncConfig config = m_env->syncConfig.get();
    if (!config.enabled)
        return;
    int rowsRead = 0;
    // Taken by this pass whatever it does with it: a batch read ahead is never sent by a later one.
    std::unique_ptr<NextBatch> next = std::move(m_next);
    try {
        if (!isConnect()) {
            m_firstAttempt = false;
            releaseFirstSync();
            emit syncFinished();
            throw AppException();
        }
        const quint8 role = LocalSync::localSyncRole(m_env);
        PassState state;
        Batch batch;
        const int sizeBefore = effectiveBatchSize(m_batchSize, config.rows_to_sent);
        if (role == 1 && withJournal) {
            const qint64 now = m_nowMs();
            if (m_releasedAtMs < 0 || now - m_releasedAtMs > 3600000) {
                retryServerFailures();
                m_releasedAtMs = now;
            }
            waitForMarkRoom();
            heldEntities(state);
            if (!takeNext(std::move(next), sizeBefore, state, batch))
                batch = readBatch(sizeBefore, state);
        }
        for (const BatchEntry &entry : batch)
            rowsRead += entry.uuids.size();
        if (!batch.isEmpty() && !clockHolds(m_env->serverClock.get()))
            exchange({}, role);
        state.acceptsUpTo = state.readClean ? state.readEnd : 0;
        state.readsAhead = role == 1 && withJournal && rowsRead >= sizeBefore && sizeBefore > 0;
        sendBatch(batch, role, state);
        const bool more = rowsRead > 0 && rowsRead >= sizeBefore && !state.stopped;
        if (more) {
            m_next = std::move(state.ahead);
            // Let go while the next batch is on its way, when the pass would wait idle.
            m_spent = std::move(batch);
        }
        // Only while a backlog is being sent do the marks trail the pass.
        if (!more)
            waitForMarks();

        growBatch(state.sentRows, config.rows_to_sent);
        const int sizeAfter = effectiveBatchSize(m_batchSize, config.rows_to_sent);
        if (sizeAfter != sizeBefore)
            log(QStringLiteral("terminalExchange"), LogLevel::Debug,
                QStringLiteral("[SYNC] op=batch status=grow rows=%1").arg(sizeAfter));
        log(QStringLiteral("terminalExchange"), LogLevel::Debug,
            QStringLiteral("[SYNC] op=sent status=ok rows=%1 held=%2").arg(state.sentRows).arg(state.held.size()));

        m_morePending = more;
        emit syncFinished();
        m_failureCount = 0;
        m_firstAttempt = false;
        releaseFirstSync();
        emit timeout(m_env->syncConfig.get().http_sync_ms);
    } catch (const AppException &failure) {
        // The next pass reads from the oldest pending row again: a failed mark leaves rows pending.
        m_known.acceptedUpTo = 0;
        // What the back end accepted before the failure is marked before the pass ends.
        std::unique_ptr<AppException> markFailure;
        try {
            waitForMarks();
        } catch (const AppException &written) {
            markFailure.reset(written.clone());
        }
        // Given up at quit: not a failure of the back end; the rows stay pending.
        if (requestsGivenUp())
            return;
        if (markFailure)
            reportSyncError(*markFailure);
        if (shrinksBatch(failure)) {
            shrinkBatch(rowsRead);
            log(QStringLiteral("terminalExchange"), LogLevel::Warning,
                QStringLiteral("[SYNC] op=batch status=shrink rows=%1")
                    .arg(effectiveBatchSize(m_batchSize, m_env->syncConfig.get().rows_to_sent)));
        }
        reportSyncError(failure);
    }
}

void BackSyncDBService::exchange(const Batch &list, quint8 role, qint64 acceptsUpTo, PassState *whole)
{
    const SyncConfig config = m_env->syncConfig.get();
    const QStringList tables = role == 2 ? QStringList{QStringLiteral("config")} : LocalSync::syncedTables();
    const qint64 lowerBound = m_env->lastUpdate.get() - config.http_sync_ms / 1000;
    // The body written ahead goes when its stamp is still the time of sending.
    const std::unique_ptr<NextBatch> written = whole ? std::move(whole->written) : nullptr;
    std::optional<QFuture<QJsonObject>> request;
    if (written && !list.isEmpty()) {
        const ServerClock clock = m_env->serverClock.get();
        const bool held = clockHolds(clock);
        const qint64 now = QDateTime::currentMSecsSinceEpoch() + (held ? clock.offset * 1000 : 0);
        if (held == written->clockHeld && (!held || clock.offset == written->clockOffset)
            && written->stampMs == m_lastStamp && now - written->stampMs <= NextBatch::aheadStampMs)
            request = m_api->requestSyncDBPacked(written->body.result(), lowerBound, tables,
                                                 config.http_sync_timeout_ms);
    }
    if (!request) {
        const QByteArray changes = list.isEmpty() ? QByteArrayLiteral("[]")
                                                  : changesText(list, dateTimeToIsoText(QDateTime::fromMSecsSinceEpoch(
                                                                          nextTimestamp(), Qt::UTC)));
        request = m_api->requestSyncDBText(changes, lowerBound, tables, config.http_sync_timeout_ms);
    }
    // A full batch on its way: the next one is read meanwhile. A failure of that read is the next
    // pass's to meet, reading afresh.
    if (whole && whole->readsAhead) {
        try {
            whole->ahead = readAhead(effectiveBatchSize(m_batchSize, config.rows_to_sent), whole->readEnd);
        } catch (const AppException &) {
            whole->ahead.reset();
        }
    }
    m_spent = Batch();
    const QJsonObject answer = answerOf(*request);

    // A whole batch taken from the read ahead has its rows listed already.
    QList<QString> uuids;
    QList<qint64> ids;
    if (whole && whole->rowsListed) {
        uuids = std::move(whole->rowUuids);
        ids = std::move(whole->rowIds);
    } else {
        for (const BatchEntry &entry : list) {
            uuids.append(entry.uuids);
            ids.append(entry.ids);
        }
    }
    const qint64 serverTime = qint64(answer.value(QStringLiteral("timestamp")).toDouble());
    if (!uuids.isEmpty()) {
        // Without a time of the back end the answer is queued in full with its marks.
        queueMarks(uuids, ids, QString(), serverTime == 0);
        if (acceptsUpTo > 0)
            m_known.acceptedUpTo = acceptsUpTo;
    }

    int source = 2;
    if (role == 1)
        source = m_env->lastUpdate.get() <= 0 ? 4 : 3;
    applyTables(answer.value(QStringLiteral("tables")).toObject(), tables, source);

    if (serverTime != 0) {
        const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
        ServerClock clock;
        clock.offset = serverTime - nowMs / 1000;
        clock.measuredAt = nowMs;
        clock.timer.start();
        m_env->serverClock.set(clock);
        m_env->lastUpdate.set(serverTime);
        // Written after the download was applied, in the same order as the marks.
        queueMarks({}, {}, dateTimeToIsoText(QDateTime::fromSecsSinceEpoch(serverTime, Qt::UTC)), true);
        const ServerClock stored = m_env->serverClock.get();
        if (clockHolds(stored) && qAbs(stored.offset) > 300) {
            emit error(QCoreApplication::translate("BackSyncDBService", "Неправильно установлено время!"),
                       QCoreApplication::translate("BackSyncDBService", "Действительное время: %1. На устройстве: %2")
                           .arg(QDateTime::fromSecsSinceEpoch(serverTime).toString(Qt::TextDate),
                                QDateTime::currentDateTime().toString(Qt::TextDate)));
        }
    }
    if (role == 1)
        reportUploaded();
}

// An entity's first row is its fields as they are; later rows go over them key by key.
QJsonObject BackSyncDBService::mergedFields(const BatchEntry &entry)
{
    if (entry.fieldsRead)
        return entry.fields;
    QJsonObject fields;
    for (const QByteArray &text : entry.bodies) {
        const QJsonDocument document = QJsonDocument::fromJson(text);
        const QJsonObject body = document.isObject() ? document.object() : QJsonObject();
        if (&text == &entry.bodies.first()) {
            fields = body;
            continue;
        }
        for (auto it = body.begin(); it != body.end(); ++it)
            fields.insert(it.key(), it.value());
    }
    return fields;
}

// The batch's changes as the back end takes them, every entity stamped with the same time: written
// from the stored bodies where they allow it, else through QJson, to the same bytes either way.
QByteArray BackSyncDBService::changesText(const Batch &list, const QString &stamp)
{
    QByteArray text;
    text.reserve(64 * list.size());
    text += '[';
    for (const BatchEntry &entry : list) {
        if (text.size() > 1)
            text += ',';
        if (ChangeText::appendChange(text, entry.name, entry.bodies, stamp, entry.updated_by))
            continue;
        QJsonObject fields = mergedFields(entry);
        fields.insert(QStringLiteral("updated_at"), stamp);
        fields.insert(QStringLiteral("updated_by"), entry.updated_by);
        text += QJsonDocument(QJsonObject{{QStringLiteral("table"), entry.name}, {QStringLiteral("fields"), fields}})
                    .toJson(QJsonDocument::Compact);
    }
    text += ']';
    return text;
}

qint64 BackSyncDBService::nextTimestamp()
{
    const ServerClock clock = m_env->serverClock.get();
    qint64 stamp = QDateTime::currentMSecsSinceEpoch();
    if (clockHolds(clock))
        stamp += clock.offset * 1000;
    if (stamp <= m_lastStamp)
        stamp = m_lastStamp + 1;
    m_lastStamp = stamp;
    return stamp;
}

void BackSyncDBService::applyTables(const QJsonObject &tables, const QStringList &requested, int source)
{
    QList<LocalSync::Change> changes;
    for (const QString &table : requested) {
        const QJsonArray rows = tables.value(table).toArray();
        if (rows.isEmpty())
            continue;
        emit tableSyncing(table);
        for (const QJsonValue &row : rows) {
            LocalSync::Change change;
            change.table = table;
            change.entity_uuid = row.toObject().value(QStringLiteral("uuid")).toString();
            change.body = row.toObject();
            changes.append(change);
        }
    }
    if (!changes.isEmpty() && m_journal)
        m_journal->applyAndWait(changes, LocalSync::Source(source));
}

void BackSyncDBService::reportSyncError(const AppException &failure)
{
    log(QStringLiteral("reportSyncError"), LogLevel::Warning,
        QStringLiteral("[SYNC][HTTP] op=sent status=error msg=%1 desc=%2")
            .arg(quoted(failure.message()), quoted(failure.description())));
    if (!dynamic_cast<const VLAPIException *>(&failure)) {
        ++m_failureCount;
        if (m_failureCount > 4 || m_firstAttempt.load())
            m_failureCount = 0;
        else
            return;
    }
    emit syncError(failure.message());
    emit push(PushError,
              QCoreApplication::translate("BackSyncDBService", "Не удалось синхронизировать данные: %1 \n %2")
                  .arg(failure.message(), failure.description()),
              false);
}

// ---------------------------------------------------------------------------------------------------
// Batches and quarantine

int BackSyncDBService::effectiveBatchSize(int size, int cap) const
{
    if (cap <= 0)
        return size > 0 ? size : 0;
    return size > 0 && size < cap ? size : cap;
}

void BackSyncDBService::growBatch(int sent, int cap)
{
    const int current = effectiveBatchSize(m_batchSize, cap);
    if (cap <= 0 || current >= cap || sent < current)
        return;
    if (++m_fullBatches >= 20) {
        m_fullBatches = 0;
        m_batchSize = 2 * current < cap ? 2 * current : 0;
    }
}

void BackSyncDBService::shrinkBatch(int rows)
{
    m_fullBatches = 0;
    if (rows > 1)
        m_batchSize = rows / 2;
}

bool BackSyncDBService::wasUploaded(const QString &table, const QString &uuid)
{
    KeptSql query(QStringLiteral("SELECT 1 FROM sync WHERE entity_uuid = ? AND name = ? AND is_sync = 1 "
                                 "AND upload_error IS NULL LIMIT 1"),
                  {uuid, table});
    return query.next();
}

QStringList BackSyncDBService::parentKeys(const QString &table, const QJsonObject &body) const
{
    QStringList keys;
    for (const LocalSync::ParentLink &link : LocalSync::parentLinks(table)) {
        const QString parent = body.value(link.first).toString();
        if (!parent.isEmpty())
            keys.append(entityKey(link.second, parent));
    }
    return keys;
}

QList<QPair<QString, QString>> BackSyncDBService::quarantinedEntities()
{
    KnownJournal &known = m_known;
    const int generation = m_knownGeneration.load();
    qint64 upTo = 0;
    {
        const KeptStatement newest(connectionHandle(), QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM sync"));
        upTo = stepRow(newest.get()) ? sqlite3_column_int64(newest.get(), 0) : 0;
    }
    // Ids going back: another journal than the one read before.
    if (!known.read || known.generation != generation || upTo < known.readUpTo)
        known = KnownJournal{false, generation, 0, {}, 0, 0};

    // Entities known before keep their place only while a row of theirs is still set aside: a release or
    // the rows' removal ends it.
    QList<QPair<QString, QString>> still;
    for (const auto &[table, uuid] : std::as_const(known.quarantined)) {
        if (KeptSql(QStringLiteral("SELECT 1 FROM sync WHERE entity_uuid = ? AND name = ? AND is_sync = 0 "
                                   "AND upload_error IS NOT NULL LIMIT 1"),
                    {uuid, table})
                .next())
            still.append({table, uuid});
    }
    // Asked twice a pass while a backlog goes out, mostly with no row added since the last read.
    if (upTo > known.readUpTo) {
        KeptSql added(QStringLiteral("SELECT DISTINCT name, entity_uuid FROM sync WHERE id > ? AND id <= ? "
                                     "AND is_sync = 0 AND upload_error IS NOT NULL"),
                      {known.readUpTo, upTo});
        while (added.next()) {
            const QPair<QString, QString> entity{added.value(0).toString(), added.value(1).toString()};
            if (!still.contains(entity))
                still.append(entity);
        }
    }
    known.quarantined = still;
    known.readUpTo = upTo;
    known.read = true;
    return still;
}

void BackSyncDBService::heldEntities(PassState &state)
{
    QStringList work;
    {
        const QList<QPair<QString, QString>> entities = quarantinedEntities();
        for (const auto &[table, uuid] : entities) {
            const QString key = entityKey(table, uuid);
            state.held.insert(key);
            if (!wasUploaded(table, uuid)) {
                state.blocked.insert(key);
                work.append(key);
            }
        }
    }
    if (work.isEmpty())
        return;
    QMultiHash<QString, QPair<QString, QString>> children;
    QSqlQuery query = execSql(
        QStringLiteral("SELECT name, entity_uuid, body FROM sync WHERE is_sync = 0 AND upload_error IS NULL"));
    while (query.next()) {
        const QString table = query.value(0).toString();
        if (LocalSync::parentLinks(table).isEmpty())
            continue;
        const QJsonObject body = Sync::parseBody(query.value(2).toString());
        for (const QString &parent : parentKeys(table, body))
            children.insert(parent, {table, query.value(1).toString()});
    }
    QSet<QString> visited = state.blocked;
    while (!work.isEmpty()) {
        const QString key = work.takeLast();
        const auto range = children.equal_range(key);
        for (auto it = range.first; it != range.second; ++it) {
            const QString child = entityKey(it->first, it->second);
            if (visited.contains(child))
                continue;
            visited.insert(child);
            state.held.insert(child);
            if (!wasUploaded(it->first, it->second)) {
                state.blocked.insert(child);
                work.append(child);
            }
        }
    }
}

BackSyncDBService::Batch BackSyncDBService::readBatch(int limit, PassState &state)
{
    // Taken before the read: a row whose mark is written meanwhile is either still pending to the read
    // and skipped here, or no longer pending.
    bool marksFailed = false;
    const QSet<qint64> unmarked = unmarkedRows(&marksFailed);
    return readRows(limit, state, readFrom(marksFailed), unmarked, nullptr);
}

BackSyncDBService::Batch BackSyncDBService::readRows(int limit, PassState &state, qint64 from,
                                                     const QSet<qint64> &unmarked, RowsRead *read)
{
    Batch batch;
    QHash<QString, int> positions;
    // From the oldest pending row on: the rows before it are all uploaded, and walking over them in every
    // pass made a backlog quadratic in its length. Only the columns merged, each by its place, read
    // straight from SQLite as the Qt driver reads them: a row passed over costs only its key.
    const KeptStatement statement(connectionHandle(),
                                  QStringLiteral("SELECT uuid, id, name, entity_uuid, body, updated_by FROM sync "
                                                 "WHERE id >= ? AND is_sync = 0 AND upload_error IS NULL ORDER BY id"));
    sqlite3_stmt *const prepared = statement.get();
    sqlite3_bind_int64(prepared, 1, from);
    if (limit > 0) {
        batch.reserve(limit);
        positions.reserve(limit);
        if (read)
            read->stepped.reserve(limit);
    }
    // A backlog's rows mostly belong to a few tables: a table's name is read as text once per run of it.
    QByteArray nameBytes;
    QString name;
    int counted = 0;
    state.readEnd = from;
    state.readClean = true;
    while ((limit <= 0 || counted < limit) && stepRow(prepared)) {
        const qint64 id = sqlite3_column_int64(prepared, 1);
        state.readEnd = id + 1;
        if (read)
            read->stepped.append(id);
        if (unmarked.contains(id)) {
            if (read)
                read->passedUnmarked = true;
            continue;
        }
        const QString uuid = columnText(prepared, 0);
        if (sqlite3_column_type(prepared, 2) != SQLITE_TEXT) {
            name = columnText(prepared, 2);
            nameBytes.clear();
        } else {
            const QByteArrayView stored(reinterpret_cast<const char *>(sqlite3_column_text(prepared, 2)),
                                        sqlite3_column_bytes(prepared, 2));
            if (nameBytes.isEmpty() || stored != nameBytes) {
                name = columnText(prepared, 2);
                nameBytes = stored.toByteArray();
            }
        }
        const QString entityUuid = columnText(prepared, 3);
        const QString key = entityKey(name, entityUuid);
        if (state.held.contains(key)) {
            state.readClean = false;
            continue;
        }
        ++counted;
        auto position = positions.constFind(key);
        if (position == positions.constEnd()) {
            BatchEntry entry;
            entry.name = name;
            entry.entity_uuid = entityUuid;
            batch.append(std::move(entry));
            position = positions.insert(key, batch.size() - 1);
        }
        BatchEntry &entry = batch[*position];
        entry.bodies.append(columnUtf8(prepared, 4));
        entry.updated_by = columnInt(prepared, 5);
        entry.uuids.append(uuid);
        entry.ids.append(id);
    }
    if (read)
        read->rows = counted;
    // Only the parents of an entity are looked up in its fields before it is sent; the request is
    // written from the bodies as stored.
    for (BatchEntry &entry : batch) {
        if (!LocalSync::parentLinks(entry.name).isEmpty()) {
            entry.fields = mergedFields(entry);
            entry.fieldsRead = true;
        }
    }
    orderParentsFirst(batch);
    // By the tables' order, entities of one table keep theirs; each table's place is looked up once.
    QHash<QString, int> tableOrders;
    std::vector<std::pair<int, qsizetype>> places;
    places.reserve(batch.size());
    for (qsizetype i = 0; i < batch.size(); ++i) {
        auto order = tableOrders.constFind(batch.at(i).name);
        if (order == tableOrders.constEnd())
            order = tableOrders.insert(batch.at(i).name, LocalSync::tableOrder(batch.at(i).name));
        places.emplace_back(*order, i);
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    Batch sorted;
    sorted.reserve(batch.size());
    for (const auto &place : places)
        sorted.append(std::move(batch[place.second]));
    return sorted;
}

void BackSyncDBService::orderParentsFirst(Batch &batch) const
{
    const QString table = QStringLiteral("receipt_item");
    const QString field = QStringLiteral("discount_parent_receipt_item_uuid");
    for (int i = 0; i < batch.size(); ++i) {
        if (batch.at(i).name != table)
            continue;
        const QString parent = batch.at(i).fields.value(field).toString();
        if (parent.isEmpty())
            continue;
        for (int j = i + 1; j < batch.size(); ++j) {
            if (batch.at(j).name == table && batch.at(j).entity_uuid == parent) {
                batch.move(j, i);
                ++i; // the pair is placed; the walk goes on after it
                break;
            }
        }
    }
}

void BackSyncDBService::sendBatch(const Batch &batch, quint8 role, PassState &state)
{
    // With nothing set aside or waiting for a parent, the whole batch goes.
    Batch list;
    if (state.held.isEmpty() && state.blocked.isEmpty()) {
        list = batch;
    } else {
        for (const BatchEntry &entry : batch) {
            const QString key = entityKey(entry.name, entry.entity_uuid);
            bool parentBlocked = false;
            for (const QString &parent : parentKeys(entry.name, entry.fields))
                parentBlocked = parentBlocked || state.blocked.contains(parent);
            if (parentBlocked) {
                state.held.insert(key);
                if (!wasUploaded(entry.name, entry.entity_uuid))
                    state.blocked.insert(key);
                continue;
            }
            if (state.held.contains(key))
                continue;
            list.append(entry);
        }
    }
    if (list.size() != batch.size())
        state.acceptsUpTo = 0;
    if (state.stopped)
        return;
    if (list.isEmpty() && !batch.isEmpty())
        return;
    try {
        const qint64 acceptsUpTo = std::exchange(state.acceptsUpTo, 0);
        exchange(list, role, acceptsUpTo, acceptsUpTo > 0 ? &state : nullptr);
        for (const BatchEntry &entry : list)
            state.sentRows += entry.uuids.size();
    } catch (const VLAPIException &failure) {
        // The batch read ahead followed one the back end did not take as it was.
        state.ahead.reset();
        if (list.isEmpty())
            throw;
        // Refusals are judged on the journal as it stands on disk.
        waitForMarks();
        if (failure.httpStatus() == 422) {
            if (list.size() == 1)
                quarantine(list.first(), failure, state);
            else
                splitBatch(list, role, state);
        } else if (failure.httpStatus() == 500) {
            handleServerFailure(list, role, state, failure);
        } else {
            throw;
        }
    }
}

void BackSyncDBService::splitBatch(const Batch &list, quint8 role, PassState &state)
{
    const int half = int(list.size()) / 2;
    sendBatch(list.mid(0, half), role, state);
    sendBatch(list.mid(half), role, state);
}

void BackSyncDBService::handleServerFailure(const Batch &list, quint8 role, PassState &state,
                                            const VLAPIException &failure)
{
    if (!state.probed) {
        try {
            exchange({}, role);
        } catch (const AppException &) {
            failure.raise();
        }
        state.probed = true;
    }
    if (list.size() > 1) {
        splitBatch(list, role, state);
        return;
    }
    const BatchEntry &entry = list.first();
    const QString key = entityKey(entry.name, entry.entity_uuid);
    if (state.retried.contains(key)) {
        quarantine(entry, failure, state);
        state.stopped = true;
        return;
    }
    state.retried.insert(key);
    sendBatch(list, role, state);
}

void BackSyncDBService::quarantine(const BatchEntry &entry, const VLAPIException &failure, PassState &state)
{
    QString message = failure.description().isEmpty() ? failure.message() : failure.description();
    if (failure.httpStatus() == 500)
        message.prepend(QStringLiteral("500 "));
    execSql(QStringLiteral("UPDATE sync SET upload_error = ? WHERE is_sync = 0 AND upload_error IS NULL AND name = ? "
                           "AND entity_uuid = ?"),
            {message, entry.name, entry.entity_uuid});
    const QPair<QString, QString> entity{entry.name, entry.entity_uuid};
    if (m_known.read && !m_known.quarantined.contains(entity))
        m_known.quarantined.append(entity);
    const QString key = entityKey(entry.name, entry.entity_uuid);
    state.held.insert(key);
    if (!wasUploaded(entry.name, entry.entity_uuid))
        state.blocked.insert(key);
    log(QStringLiteral("quarantine"), LogLevel::Warning,
        QStringLiteral("[SYNC] op=upload status=rejected table=%1 entity=%2 http=%3 msg=%4")
            .arg(quoted(entry.name), quoted(entry.entity_uuid))
            .arg(failure.httpStatus())
            .arg(quoted(message)));
    emit push(PushError,
              QCoreApplication::translate("BackSyncDBService", "Бэк не принял изменение (%1 %2): %3")
                  .arg(entry.name, entry.entity_uuid, message),
              false);
}

void BackSyncDBService::retryServerFailures()
{
    QSqlQuery query = execSql(
        QStringLiteral("UPDATE sync SET upload_error = NULL WHERE is_sync = 0 AND upload_error LIKE ?"),
        {QStringLiteral("500 %")});
    const int released = query.numRowsAffected();
    // Released rows are pending again wherever they lie.
    if (released > 0)
        m_known.acceptedUpTo = 0;
    if (released > 0)
        log(QStringLiteral("retryServerFailures"), LogLevel::Debug,
            QStringLiteral("[SYNC] op=retry status=released rows=%1").arg(released));
}

void BackSyncDBService::reportUploaded()
{
    PassState state;
    heldEntities(state);
    QList<qint64> parked;
    // Rows the back end accepted whose marks are still being written count as uploaded.
    bool marksFailed = false;
    const QSet<qint64> unmarked = unmarkedRows(&marksFailed);
    // With nothing set aside, every pending row below the accepted ones' end counts as uploaded; the
    // oldest pending row is then not looked for.
    const qint64 from = state.held.isEmpty() ? readFrom(marksFailed) : m_known.pendingFrom;
    qint64 upTo = -1;
    {
        const KeptStatement query(
            connectionHandle(),
            QStringLiteral("SELECT id, name, entity_uuid FROM sync WHERE id >= ? AND is_sync = 0 ORDER BY id"));
        sqlite3_stmt *const pending = query.get();
        sqlite3_bind_int64(pending, 1, from);
        bool first = from == m_known.pendingFrom;
        while (stepRow(pending)) {
            const qint64 id = sqlite3_column_int64(pending, 0);
            if (std::exchange(first, false))
                m_known.pendingFrom = id;
            if (unmarked.contains(id))
                continue;
            if (state.held.contains(entityKey(columnText(pending, 1), columnText(pending, 2)))) {
                parked.append(id);
                continue;
            }
            upTo = id - 1;
            break;
        }
    }
    if (upTo < 0) {
        const KeptStatement highest(connectionHandle(), QStringLiteral("SELECT MAX(id) FROM sync"));
        upTo = stepRow(highest.get()) ? sqlite3_column_int64(highest.get(), 0) : 0;
    }
    emit uploaded(upTo, parked);
}

// ---------------------------------------------------------------------------------------------------
// Documents

void BackSyncDBService::httpExchange(bool withDocuments)
{
    const SyncConfig config = m_env->syncConfig.get();
    if (!config.enabled)
        return;
    try {
        QList<Sync> rows;
        if (withDocuments && documentsPending())
            rows = m_env->syncModel.sendableHttpSyncs(config.rows_to_sent).result();
        QSet<QString> parked;
        for (const Sync &row : rows) {
            if (parked.contains(row.entity_uuid))
                continue;
            const QString reason = unsendableReason(m_resourcePaths, row.name, row.body);
            if (!reason.isEmpty()) {
                // Sending it would lose it or touch a wrong document: it waits, with the reason.
                execSql(QStringLiteral("UPDATE http_sync SET upload_error = ? WHERE is_sync = 0 AND upload_error IS "
                                       "NULL AND entity_uuid = ?"),
                        {reason, row.entity_uuid});
                log(QStringLiteral("httpExchange"), LogLevel::Warning,
                    QStringLiteral("[SYNC][HTTP] op=sent status=parked name=%1 entity=%2 msg=%3")
                        .arg(quoted(row.name), quoted(row.entity_uuid), quoted(reason)));
                parked.insert(row.entity_uuid);
                continue;
            }
            try {
                sendHttpSync(row);
            } catch (const VLAPIException &failure) {
                if (!isRejection(failure))
                    throw;
                park(row, failure);
                parked.insert(row.entity_uuid);
                continue;
            }
            m_env->syncModel.httpSynced({row.uuid}).waitForFinished();
        }
        if (!rows.isEmpty())
            emit httpSyncFinished();
        m_httpFailureCount = 0;
        log(QStringLiteral("httpExchange"), LogLevel::Debug, QStringLiteral("[SYNC][HTTP] op=sent status=ok"));
    } catch (const AppException &failure) {
        if (requestsGivenUp())
            return;
        log(QStringLiteral("httpExchange"), LogLevel::Warning,
            QStringLiteral("[SYNC][HTTP] op=sent status=error msg=%1 desc=%2")
                .arg(quoted(failure.message()), quoted(failure.description())));
        if (!dynamic_cast<const VLAPIException *>(&failure)) {
            if (++m_httpFailureCount <= 4)
                return;
            m_httpFailureCount = 0;
        }
        emit push(PushError,
                  QCoreApplication::translate("BackSyncDBService", "Не удалось синхронизировать http-данные: %1 \n %2")
                      .arg(failure.message(), failure.description()),
                  false);
    }
}

// Whether any document may wait: mostly none does, and the full read of them is then not made. Where
// this cannot be told, the full read answers, as it did before.
bool BackSyncDBService::documentsPending() const
{
    if (m_env->syncModel.isDisabled())
        return true;
    try {
        const KeptStatement pending(connectionHandle(),
                                    QStringLiteral("SELECT EXISTS (SELECT 1 FROM http_sync WHERE is_sync = 0)"));
        return !stepRow(pending.get()) || sqlite3_column_int(pending.get(), 0) != 0;
    } catch (const AppException &) {
        return true;
    }
}

void BackSyncDBService::sendHttpSync(const Sync &row)
{
    QJsonObject body = row.body;
    const QString operation = body.take(QStringLiteral("type_operation")).toString();
    QString path = m_resourcePaths.value(row.name);
    if (operation != QLatin1String("post"))
        path += u'/' + QString::number(documentId(body));
    if (operation == QLatin1String("post"))
        (void)answerOf(m_api->requestCreate(body, path));
    else if (operation == QLatin1String("patch"))
        (void)answerOf(m_api->requestPatch(body, path));
    else if (operation == QLatin1String("delete"))
        (void)answerOf(
            m_api->requestDelete(path, variantToDateTime(body.value(QStringLiteral("deleted_at")).toVariant())));
}

bool BackSyncDBService::isRejection(const VLAPIException &failure) const
{
    const int status = failure.httpStatus();
    return status == 400 || status == 404 || status == 409 || status == 422;
}

void BackSyncDBService::park(const Sync &row, const VLAPIException &failure)
{
    // Without a description the failure's own message says why: the document waits with it rather than
    // holding up the whole queue.
    const QString message = failure.description().isEmpty() ? failure.message() : failure.description();
    execSql(QStringLiteral("UPDATE http_sync SET upload_error = ? WHERE is_sync = 0 AND upload_error IS NULL AND "
                           "entity_uuid = ?"),
            {message, row.entity_uuid});
    const qint64 id = documentId(row.body);
    log(QStringLiteral("park"), LogLevel::Warning,
        QStringLiteral("[SYNC][HTTP] op=sent status=rejected http=%1 name=%2 id=%3 entity=%4 msg=%5")
            .arg(failure.httpStatus())
            .arg(quoted(row.name))
            .arg(id)
            .arg(quoted(row.entity_uuid), quoted(message)));
    const QString text =
        id != 0 ? QCoreApplication::translate("BackSyncDBService", "Бэк не принял складской документ №%1: %2")
                      .arg(id)
                      .arg(message)
                : QCoreApplication::translate("BackSyncDBService", "Бэк не принял новый складской документ: %1")
                      .arg(message);
    emit push(PushError, text, false);
}

QFuture<QJsonObject> BackSyncDBService::httpRequestFuture(const QJsonObject &document)
{
    if (!m_api)
        return QtFuture::makeReadyFuture(QJsonObject());
    ++m_immediateWrites;
    const QJsonObject request = document;
    return startOnPool(QThreadPool::globalInstance(), [this, request]() -> QJsonObject {
        struct Done
        {
            std::atomic<int> &count;
            ~Done() { --count; }
        } done{m_immediateWrites};
        if (request.isEmpty())
            return {};
        const QString name = request.begin().key();
        if (!m_resourcePaths.contains(name) || !request.begin().value().isObject())
            return {};
        QJsonObject body = request.begin().value().toObject();
        const QString operation = body.take(QStringLiteral("type_operation")).toString();
        QString path = m_resourcePaths.value(name);
        if (operation == QLatin1String("post"))
            return answerOf(m_api->requestCreate(body, path));
        const QString uuid = body.value(QStringLiteral("uuid")).toString();
        if (uuid.isEmpty() && (operation == QLatin1String("patch") || operation == QLatin1String("delete")))
            throw TextException(QCoreApplication::translate("BackSyncDBService", "Документ без идентификатора"),
                                QCoreApplication::translate("BackSyncDBService", "Изменение или удаление документа "
                                                                                 "требует его uuid"));
        path += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(uuid));
        if (operation == QLatin1String("patch"))
            return answerOf(m_api->requestPatch(body, path));
        if (operation == QLatin1String("delete"))
            return answerOf(
                m_api->requestDelete(path, variantToDateTime(body.value(QStringLiteral("deleted_at")).toVariant())));
        return {};
    });
}
