/*
 * Runs flows by key with services wired for the test and returns their answers as text, so a test
 * can compare both the answers and the rows left behind. wire() builds the environment and
 * services, runTogether() creates and drives the flows, and value(), storedRows() and the journal
 * methods read the default database connection afterwards. The services are handed around as plain
 * pointers, so they are torn down only after the global thread pool is idle.
 */
#include "flowbench.h"

#include "flows/flowfactory.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "services/devices/codecheckservice.h"
#include "services/env/appenv.h"
#include "services/ordernumber/ordernumberservice.h"
#include "services/useraccess/businessaccessservice.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJSValue>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThreadPool>

#include <vector>

namespace TestSupport {

FlowBench::FlowBench(MathCoreContext *mathContext, const QString &mark)
    : m_fixture(mark)
    , m_mathContext(mathContext)
{
    wire();
    exec(QStringLiteral("DELETE FROM sync"));
}

void FlowBench::renew()
{
    QThreadPool::globalInstance()->waitForDone();
    // The borrowed pointers are cleared first, then the owners in reverse order of wire(), since
    // later services were given pointers to earlier ones. Without these resets wire() would
    // replace m_env while the old services still point to it.
    m_services = AppServices();
    m_numbers.reset();
    m_math.reset();
    m_rules.reset();
    m_codeCheck.reset();
    m_logic.reset();
    m_env.reset();
    wire();
}

void FlowBench::wire()
{
    // The order follows the constructor arguments: the environment first, then the services that
    // later ones are given. m_services only borrows the pointers; the members own them.
    m_env = std::make_unique<AppEnv>();
    m_logic = std::make_unique<LogicService>(m_env.get());
    m_codeCheck = std::make_unique<CodeCheckService>(m_env.get());
    m_rules = std::make_unique<BusinessAccessService>(m_env.get(), m_logic.get(), m_codeCheck.get());
    m_math = std::make_unique<MathCoreService>(m_mathContext);
    m_numbers = std::make_unique<OrderNumberService>(m_env.get(), m_logic.get());
    m_services.logicService = m_logic.get();
    m_services.businessAccessService = m_rules.get();
    m_services.codeCheckService = m_codeCheck.get();
    m_services.mathCoreService = m_math.get();
    m_services.orderNumberService = m_numbers.get();

    Shift general;
    general.setUuid(uuid("g2"));
    general.setType(QStringLiteral("general"));
    general.setCreatedAt(QDateTime::fromString(OrderFixture::at(QStringLiteral("08:00")), Qt::ISODateWithMs));
    m_env->generalShift.set(general);
    User user;
    user.id = 1;
    m_env->user.set(user);
}

FlowBench::~FlowBench()
{
    QThreadPool::globalInstance()->waitForDone();
}

QStringList FlowBench::texts(const QList<QJSValue> &answer)
{
    QStringList out;
    for (const QJSValue &value : answer)
        out << (value.isBool() ? (value.toBool() ? QStringLiteral("true") : QStringLiteral("false")) : value.toString());
    return out;
}

QStringList FlowBench::run(const QString &key, const QJsonObject &args)
{
    return runTogether(key, {args}).first();
}

QList<QStringList> FlowBench::runTogether(const QString &key, const QList<QJsonObject> &argsList)
{
    std::vector<std::unique_ptr<IFlow>> flows;
    QList<QFuture<QList<QJSValue>>> answers;
    for (const QJsonObject &args : argsList)
        flows.emplace_back(FlowFactory::create(key, m_env.get(), m_services, args));
    // All flows exist before the first one starts, so they start close together; the vector keeps
    // them alive until the pool is idle.
    for (const auto &flow : flows)
        answers << flow->run();
    QList<QStringList> out;
    // One deadline of 10 seconds covers the whole list: if the first answer takes 9, the second
    // has 1 left. Events are processed while waiting, so work that needs this thread's event loop
    // can finish.
    QDeadlineTimer deadline(10000);
    for (QFuture<QList<QJSValue>> &answer : answers) {
        while (!answer.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        out << (answer.isFinished() ? texts(answer.result()) : QStringList{QStringLiteral("<no answer>")});
    }
    // Lets background work end and delivers the events it posted here before the caller reads the
    // database.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    return out;
}

QVariant FlowBench::value(const QString &sql) const
{
    QSqlQuery query(QSqlDatabase::database());
    // An SQL error or an empty result comes back as text in angle brackets, not as an invalid
    // value.
    if (!query.exec(sql) || !query.first())
        return QVariant(QStringLiteral("<%1>").arg(query.lastError().text()));
    return query.value(0);
}

bool FlowBench::exec(const QString &sql) const
{
    return m_fixture.exec(sql);
}

QStringList FlowBench::journal() const
{
    QStringList rows;
    QSqlQuery query(QSqlDatabase::database());
    query.exec(QStringLiteral("SELECT name, entity_uuid FROM sync ORDER BY id"));
    while (query.next())
        rows << query.value(0).toString() + QLatin1Char(':') + query.value(1).toString();
    return rows;
}

QMap<QString, QString> FlowBench::storedRows(const QStringList &tables) const
{
    QMap<QString, QString> rows;
    for (const QString &table : tables) {
        QSqlQuery query(QSqlDatabase::database());
        if (!query.exec(QStringLiteral("SELECT * FROM `%1`").arg(table)))
            rows.insert(table, QStringLiteral("<%1>").arg(query.lastError().text()));
        while (query.next()) {
            const QSqlRecord record = query.record();
            QStringList values;
            // updated_at is left out, so a row rewritten with nothing but a new time does not
            // count as changed.
            for (int i = 0; i < record.count(); ++i)
                if (record.fieldName(i) != QLatin1String("updated_at"))
                    values << record.fieldName(i) + QLatin1Char('=') + record.value(i).toString();
            rows.insert(table + QLatin1Char(':') + record.value(QStringLiteral("uuid")).toString(),
                        values.join(QLatin1Char(',')));
        }
    }
    return rows;
}

QStringList FlowBench::changedRows(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList changed;
    // Walks the later state: a new row counts as changed because the earlier map has no text for
    // it, while a deleted row is not reported.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            changed << it.key();
    return changed;
}

QStringList FlowBench::journalTables() const
{
    QStringList tables;
    for (const QString &row : journal())
        tables << row.section(QLatin1Char(':'), 0, 0);
    return tables;
}

QJsonObject FlowBench::journalBody(const QString &entityUuid) const
{
    QSqlQuery query(QSqlDatabase::database());
    // One entity may have several entries; the one with the highest id is read. No entry gives an
    // empty object.
    query.prepare(QStringLiteral("SELECT body FROM sync WHERE entity_uuid = ? ORDER BY id DESC"));
    query.addBindValue(entityUuid);
    if (!query.exec() || !query.first())
        return {};
    return QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object();
}

} // namespace TestSupport
