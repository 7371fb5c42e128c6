#include "services/db/dbservice.h"

#include "services/db/migrations/acquiringmigration.h"
#include "services/db/migrations/barcodenomenclaturemigration.h"
#include "services/db/migrations/barcoderecipeuuidmigration.h"
#include "services/db/migrations/barcodetruesignmigration.h"
#include "services/db/migrations/bookingtablemigration.h"
#include "services/db/migrations/clienttotalspentmigration.h"
#include "services/db/migrations/departmentscolormigration.h"
#include "services/db/migrations/discountbirhdaymigration.h"
#include "services/db/migrations/discountordermigration.h"
#include "services/db/migrations/discountparentitemmigration.h"
#include "services/db/migrations/discountreplenishmenwithexpensemigration.h"
#include "services/db/migrations/dxbxmarkingmigration.h"
#include "services/db/migrations/dxbxmigration.h"
#include "services/db/migrations/flowcommandshashmigration.h"
#include "services/db/migrations/httpsyncuploaderrormigration.h"
#include "services/db/migrations/initmigration.h"
#include "services/db/migrations/kktbyuseridmigration.h"
#include "services/db/migrations/kkttaskmigration.h"
#include "services/db/migrations/legalentityuuidmenumigration.h"
#include "services/db/migrations/maxbonusmenumigration.h"
#include "services/db/migrations/maxlogsmigration.h"
#include "services/db/migrations/menufavoritemigration.h"
#include "services/db/migrations/menuisagerestrictedmigration.h"
#include "services/db/migrations/menustoppedfavoritefields.h"
#include "services/db/migrations/menutagmigration.h"
#include "services/db/migrations/mqttsyncmigration.h"
#include "services/db/migrations/nomenclaturescalemigration.h"
#include "services/db/migrations/nplusdiscountmigration.h"
#include "services/db/migrations/orderdeliverymigration.h"
#include "services/db/migrations/orderscreenappmigration.h"
#include "services/db/migrations/paymenttransactionmigration.h"
#include "services/db/migrations/printtaskmigration.h"
#include "services/db/migrations/promoimagemigration.h"
#include "services/db/migrations/receiptitemminpricemigration.h"
#include "services/db/migrations/receiptitemnomenclatureuuid.h"
#include "services/db/migrations/receiptitemstatusatmigration.h"
#include "services/db/migrations/receiptshiftuuidmigration.h"
#include "services/db/migrations/receiptsmanualmigration.h"
#include "services/db/migrations/recipeadditionalitemmigration.h"
#include "services/db/migrations/recipechangeaddmigration.h"
#include "services/db/migrations/recipechangemenugroupmigration.h"
#include "services/db/migrations/recipechangesizestepqtymigration.h"
#include "services/db/migrations/recipechangesortpositionmigration.h"
#include "services/db/migrations/remoteprintertaskmigration.h"
#include "services/db/migrations/remotetaskmigration.h"
#include "services/db/migrations/schemacleanupmigration.h"
#include "services/db/migrations/servicefeemigration.h"
#include "services/db/migrations/sortmenucategoriesmigration.h"
#include "services/db/migrations/syncjournalmigration.h"
#include "services/db/migrations/tspiotmigration.h"
#include "services/db/migrations/updatedbysyncmigration.h"
#include "services/db/migrations/updatedtimemigration.h"
#include "services/db/migrations/warehousemigration.h"
#include "services/db/migrations/warehousesuppliermigration.h"
#include "services/db/migrations/writeoffreasonmigration.h"
#include "services/db/migrations/writeoffreceiptitemmigration.h"
#include "services/db/databasefilecheck.h"
#include "services/db/migrations/migrationframe.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"
#include "shared/kktlogsarchive.h"
#include "shared/sql/dbconnections.h"
#include "shared/failurebox.h"
#include "shared/sql/dbtuning.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <utility>

#include <sqlite3.h>

namespace {

// The file and line macros expand here, so each record carries this helper's position; the
// function argument is what tells the reader which operation wrote it.
void logRecord(const QString &text, const char *function, int level)
{
    writeLog(text, QStringLiteral(__FILE__), QString::fromLatin1(function), __LINE__, level);
}

void showFailureBox(const QString &text)
{
    FailureBox::show(QObject::tr("Ошибка"), text);
}

QString migrationFailureText(const QString &migrationName)
{
    return QObject::tr("Неудалось привести базу данных в актуальное состояние. Миграция %1").arg(migrationName);
}

// One reporter serves all DBService objects. It is a function-local static, built empty on first
// use, and an empty one makes the callers fall back to the message box.
DBService::FailureReporter &failureReporter()
{
    static DBService::FailureReporter reporter;
    return reporter;
}

} // namespace

DBService::DBService(QObject *parent) : IService(parent)
{
    addSteps();
    open(pointDbPath());
}

DBService::DBService(QString name, QObject *parent) : IService(parent)
{
    addSteps();
    open(appDataDir() + QStringLiteral("/%1.db").arg(name));
}

// SQLite creates a missing file but not a missing folder, so the folder has to exist before open()
// is called.
DBService::DBService(const QDir &dataDir, QObject *parent) : IService(parent)
{
    addSteps();
    QDir().mkpath(dataDir.path());
    open(dataDir.filePath(QStringLiteral("point.db")));
}

// The list order is the upgrade order, and runFresh() records these names without running the
// steps. A step added here therefore needs its result in the cumulative schema too, or a new
// database would count it as applied and never get it.
void DBService::addSteps()
{
    const auto add = [this](std::unique_ptr<IMigration> step) {
        // The plain pointer is taken before the move, which leaves step null. It stays valid when
        // m_steps grows, because only the owning pointers move and not the objects.
        m_migrations.append(step.get());
        m_steps.push_back(std::move(step));
    };
    add(std::make_unique<InitMigration>());
    add(std::make_unique<AcquiringMigration>());
    add(std::make_unique<DxbxMigration>());
    add(std::make_unique<MqttSyncMigration>());
    add(std::make_unique<MenuFavoriteMigration>());
    add(std::make_unique<DxbxMarkingMigration>());
    add(std::make_unique<MenuStoppedFavoriteFields>());
    add(std::make_unique<OrderDeliveryMigration>());
    add(std::make_unique<PaymentTransactionMigration>());
    add(std::make_unique<UpdatedBySyncMigration>());
    add(std::make_unique<OrderScreenAppMigration>());
    add(std::make_unique<WriteOffReceiptItemMigration>());
    add(std::make_unique<PromoImageMigration>());
    add(std::make_unique<RecipeChangeAddMigration>());
    add(std::make_unique<ReceiptItemNomenclatureUuid>());
    add(std::make_unique<KktTaskMigration>());
    add(std::make_unique<ClientTotalSpentMigration>());
    add(std::make_unique<KktByUserIdMigration>());
    add(std::make_unique<WarehouseMigration>());
    // Recreates the barcode table from scratch, so it has to stay ahead of
    // BarcodeRecipeUuidMigration and BarcodeTruesignMigration: run after them, it would drop the
    // columns they add.
    add(std::make_unique<BarcodeNomenclatureMigration>());
    add(std::make_unique<WarehouseSupplierMigration>());
    add(std::make_unique<SortMenuCategoriesMigration>());
    add(std::make_unique<DiscountBirhdayMigration>());
    add(std::make_unique<MaxBonusMenuMigration>());
    add(std::make_unique<ReceiptsManualMigration>());
    add(std::make_unique<LegalEntityUuidMenuMigration>());
    add(std::make_unique<NomenclatureScaleMigration>());
    add(std::make_unique<TsPiotMigration>());
    add(std::make_unique<DiscountOrderMigration>());
    add(std::make_unique<WriteoffReasonMigration>());
    add(std::make_unique<DiscountReplenishmenWithExpenseMigration>());
    add(std::make_unique<DepartmentsColorMigration>());
    add(std::make_unique<ReceiptItemStatusAtMigration>());
    add(std::make_unique<BookingTableMigration>());
    add(std::make_unique<FlowCommandsHashMigration>());
    add(std::make_unique<BarcodeRecipeUuidMigration>());
    add(std::make_unique<PrintTaskMigration>());
    add(std::make_unique<ReceiptItemMinPriceMigration>());
    add(std::make_unique<NPlusDiscountMigration>());
    add(std::make_unique<DiscountParentItemMigration>());
    add(std::make_unique<SchemaCleanupMigration>());
    add(std::make_unique<ReceiptShiftUuidMigration>());
    add(std::make_unique<RemoteTaskMigration>());
    add(std::make_unique<RemotePrinterTaskMigration>());
    add(std::make_unique<MaxLogsMigration>());
    add(std::make_unique<RecipeChangeSortPositionMigration>());
    add(std::make_unique<MenuIsAgeRestrictedMigration>());
    add(std::make_unique<BarcodeTruesignMigration>());
    add(std::make_unique<RecipeChangeSizeStepQtyMigration>());
    add(std::make_unique<SyncJournalMigration>());
    add(std::make_unique<UpdatedTimeMigration>());
    add(std::make_unique<RecipeChangeMenuGroupMigration>());
    add(std::make_unique<ServiceFeeMigration>());
    add(std::make_unique<RecipeAdditionalItemMigration>());
    add(std::make_unique<HttpSyncUploadErrorMigration>());
    add(std::make_unique<MenuTagMigration>());
}

// Defined here, where the step headers are included, because destroying the owned steps needs the
// full IMigration type, which the class header only forward-declares.
DBService::~DBService() = default;

// Handing back the previous reporter lets a caller install its own for a while and put the old one
// back afterwards.
DBService::FailureReporter DBService::setFailureReporter(FailureReporter reporter)
{
    return std::exchange(failureReporter(), std::move(reporter));
}

void DBService::open(const QString &path)
{
    m_path = path;
    // Qt removes an existing connection of the same name, so a second DBService takes the default
    // connection over from the first.
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(QSqlDatabase::defaultConnection));
    m_db.setHostName(QStringLiteral("velmora"));
    m_db.setDatabaseName(m_path);
    // Connect options are read when the connection opens, so they are set before open(). With
    // busyTimeoutMillis at 5000 the string becomes QSQLITE_BUSY_TIMEOUT=5000.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMillis));
    // Worker threads open their own connections to the same file with these settings.
    DbConnections::setMainSettings(m_db);
    // A failed open shows up at run(): nothing can be read, and the start stops there. The journal
    // mode is set only once the file has been judged there, since switching it writes the header.
    m_db.open();
}

void DBService::run()
{
    // The file is judged once, when the terminal starts, before anything is written to it: a refused
    // file stays byte for byte as the technician will find it. A later run (after the database was
    // emptied) only rebuilds the schema, with other connections possibly at work.
    if (!m_fileChecked) {
        requireUsableDatabase();
        DbTuning::applyPragmas(m_db);
        m_fileChecked = true;
    }
    QStringList recorded;
    if (!readRecordedNames(&recorded))
        fail(m_cumulative.name(), tr("Не удалось прочитать список миграций"));
    // A missing migrations table and one without rows both give an empty list here; the table
    // check further down tells a new database from one that lost its records.
    if (!recorded.isEmpty()) {
        runUpgrade(recorded);
        return;
    }
    // Without recorded names only a database that holds nothing of ours may receive the whole schema:
    // the full-schema step would leave older tables as they are and record every step as applied.
    bool holds = true;
    if (!holdsTablesOfOurs(&holds))
        fail(m_cumulative.name(), connectionError());
    if (holds)
        fail(m_cumulative.name(), tr("В базе данных есть таблицы, но нет записей о миграциях"));
    // Reached only with no recorded name and no other table, since fail() never returns.
    runFresh();
}

void DBService::stop()
{
}

void DBService::requireUsableDatabase()
{
    DatabaseFileCheck::Result result;
    {
        // The wait to restore is handed in, so it must stay the value open() puts in the connect
        // options. The inner scope ends before the verdict is acted on, so the 5000 ms wait is
        // back while a failure is shown and for the migrations that follow.
        const DatabaseFileCheck::NoBusyWait noWait(DbTuning::handle(m_db), busyTimeoutMillis);
        result = DatabaseFileCheck::judge(m_db, m_path);
    }
    if (result.verdict == DatabaseFileCheck::Verdict::Usable)
        return;
    // The path and SQLite's text are appended after arg() has run, so a percent sign in either
    // cannot be taken for a placeholder.
    logRecord(QStringLiteral("[DB] op=startCheck status=refused reason=%1 code=%2 path=")
                      .arg(DatabaseFileCheck::logName(result.verdict), QString::number(result.code))
                  + MigrationFrame::quoted(m_path) + QStringLiteral(" db-error=") + MigrationFrame::quoted(result.detail),
              "DBService::run", LogLevel::Critical);
    failStart(DatabaseFileCheck::userText(result, m_path), result.detail);
}

// The user sees only the text; the detail travels in the exception. The throw follows the reporter
// in either case, so a reporter that returns does not let the start go on.
void DBService::failStart(const QString &text, const QString &detail)
{
    if (failureReporter())
        failureReporter()(text);
    else
        showFailureBox(text);
    throw TextException(text, detail);
}

// Errors of single statements stay with their QSqlQuery, which is gone once a step returns, so the
// SQLite handle is asked first. Qt's own last error is used when there is no handle or SQLite
// reports no error. Call this before rollback(), which is itself a statement and replaces the
// connection's error.
QString DBService::connectionError() const
{
    sqlite3 *handle = DbTuning::handle(m_db);
    if (!handle || sqlite3_errcode(handle) == SQLITE_OK)
        return m_db.lastError().text();
    // SQLite owns the message buffer and may overwrite it on the next call; the conversion makes a
    // copy that outlives the rollback.
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

// True with an untouched list means that nothing is recorded; false means that the table exists or
// may exist but could not be read, and the caller must stop.
bool DBService::readRecordedNames(QStringList *names)
{
    QSqlQuery query(m_db);
    if (query.exec(QStringLiteral("SELECT * FROM migrations"))) {
        while (query.next())
            names->append(query.value(QStringLiteral("name")).toString());
        return true;
    }
    // Kept now because the same query object runs the next statement, which replaces its last
    // error.
    const QString error = query.lastError().text();
    // Only a table that is not there at all counts as "nothing recorded"; any other failure to read
    // it says nothing about what the database holds.
    if (query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'migrations'"))
        && query.next() && query.value(0).toInt() == 0)
        return true;
    logRecord(QStringLiteral("[DB] op=migrate status=error msg=") + MigrationFrame::quoted(QStringLiteral("migrations unreadable"))
                  + QStringLiteral(" db-error=") + MigrationFrame::quoted(error),
              "DBService::run", LogLevel::Critical);
    return false;
}

// The return value tells whether the question could be answered, and the answer itself goes to
// holds, which is left alone on failure.
bool DBService::holdsTablesOfOurs(bool *holds)
{
    // point.db belongs to this program alone, so every table in it is one of ours.
    QSqlQuery query(m_db);
    // An underscore in LIKE matches any character, so it is escaped: sqlite_sequence is left out,
    // while a table called sqlitedata would still count. The migrations table is left out too,
    // since an empty one alone must not block the full schema.
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'migrations' "
                                   "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))) {
        logRecord(QStringLiteral("[DB] op=migrate status=error db-error=") + MigrationFrame::quoted(query.lastError().text()),
                  "DBService::run", LogLevel::Critical);
        return false;
    }
    QStringList tables;
    while (query.next())
        tables.append(query.value(0).toString());
    *holds = !tables.isEmpty();
    if (*holds)
        logRecord(QStringLiteral("[DB] op=migrate status=error msg=")
                      + MigrationFrame::quoted(QStringLiteral("no recorded migration in a database with tables"))
                      + QStringLiteral(" tables=%1").arg(tables.size()),
                  "DBService::run", LogLevel::Critical);
    return true;
}

// Builds the whole schema and records all step names in one transaction, so an interrupted first
// start leaves an empty database that takes this path again rather than a half-built one.
void DBService::runFresh()
{
    if (!m_db.transaction()) {
        logRecord(QStringLiteral("[DB] op=migrate status=error step=begin db-error=")
                      + MigrationFrame::quoted(m_db.lastError().text()),
                  "DBService::run", LogLevel::Critical);
        fail(m_cumulative.name(), m_db.lastError().text());
    }
    QStringList names;
    for (const IMigration *step : std::as_const(m_migrations))
        names.append(step->name());
    // The schema comes first because insertNames() writes to the migrations table, which a new
    // file does not have yet. If the schema fails, the names are not attempted.
    if (!m_cumulative.up(m_db) || !insertNames(names)) {
        const QString why = connectionError();
        m_db.rollback();
        fail(m_cumulative.name(), why);
    }
    if (!m_db.commit()) {
        logRecord(QStringLiteral("[DB] op=migrate status=error step=commit db-error=")
                      + MigrationFrame::quoted(m_db.lastError().text()),
                  "DBService::run", LogLevel::Critical);
        // Read before the rollback, which could replace it. A failed commit can leave the
        // transaction open, for instance when the file is busy, so the rollback is needed to end
        // it.
        const QString why = m_db.lastError().text();
        m_db.rollback();
        fail(m_cumulative.name(), why);
    }
}

// Compares names rather than a version number, so gaps are filled: with A and C recorded out of A,
// B and C, only B runs, although C was applied earlier.
void DBService::runUpgrade(const QStringList &recorded)
{
    // The names are read once: two steps that share a stored name both run when it is missing.
    for (IMigration *step : std::as_const(m_migrations)) {
        const QString name = step->name();
        if (recorded.contains(name))
            continue;
        if (!m_db.transaction()) {
            logRecord(QStringLiteral("[DB] op=migrate status=error step=begin migration=%1 db-error=").arg(name)
                          + MigrationFrame::quoted(m_db.lastError().text()),
                      "DBService::run", LogLevel::Critical);
            fail(name, m_db.lastError().text());
        }
        // A failed step is rolled back as a whole, together with its name: what was there before it
        // stays, and the next start tries it again from there.
        if (!step->up(m_db) || !insertNames({name})) {
            // The reason has to be fetched before the rollback runs its own statement on the
            // connection.
            const QString why = connectionError();
            m_db.rollback();
            fail(name, why);
        }
        // Each step is committed before the next begins. If the third of five missing steps fails,
        // the first two stay applied and recorded, and the next start begins with the third.
        if (!m_db.commit()) {
            logRecord(QStringLiteral("[DB] op=migrate status=error step=commit migration=%1 db-error=").arg(name)
                          + MigrationFrame::quoted(m_db.lastError().text()),
                      "DBService::run", LogLevel::Critical);
            const QString why = m_db.lastError().text();
            m_db.rollback();
            fail(name, why);
        }
    }
}

// Writes all names with one statement: three names give "VALUES (?), (?), (?)" and three bound
// values in list order. The list must not be empty, as VALUES without a row is a syntax error.
bool DBService::insertNames(const QStringList &names)
{
    QStringList rows;
    for (qsizetype i = 0; i < names.size(); ++i)
        rows.append(QStringLiteral("(?)"));
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO migrations (name) VALUES ") + rows.join(QStringLiteral(", ")));
    for (const QString &name : names)
        query.addBindValue(name);
    // The row count is compared as well, so an insert that succeeds but stores fewer rows than
    // names counts as a failure and the caller rolls back.
    if (query.exec() && query.numRowsAffected() == names.size())
        return true;
    logRecord(QStringLiteral("[DB] op=migrate status=error step=record db-error=")
                  + MigrationFrame::quoted(query.lastError().text()),
              "DBService::run", LogLevel::Critical);
    return false;
}

// Removes the tables in one transaction if one can be started; otherwise the statements run
// outside it and there is nothing to commit. A following run() rebuilds the schema only if no
// recorded name is left, since a single one would send it down the upgrade path.
void DBService::dropSchema()
{
    const bool inTransaction = m_db.transaction();
    m_cumulative.down(m_db);
    if (inTransaction && !m_db.commit()) {
        logRecord(QStringLiteral("[DB] op=dropSchema status=error db-error=") + MigrationFrame::quoted(m_db.lastError().text()),
                  "DBService::dropSchema", LogLevel::Critical);
        m_db.rollback();
    }
}

// A reporter receives the bare step name, while the message box and the exception carry the full
// sentence built from it. The detail goes only into the exception.
void DBService::fail(const QString &migrationName, const QString &detail)
{
    if (failureReporter())
        failureReporter()(migrationName);
    else
        showFailureBox(migrationFailureText(migrationName));
    throw TextException(migrationFailureText(migrationName), detail);
}
