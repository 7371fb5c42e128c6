#include "flows/iflowcommand.h"

#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/sqlvalues.h"

#include <QDebug>
#include <QException>
#include <QJsonDocument>

#include <exception>

namespace {

QString compactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The text of a standard exception; one that a thread pool wrapped is opened first.
QString exceptionText(const std::exception &e)
{
    if (const auto *wrapped = dynamic_cast<const QUnhandledException *>(&e)) {
        if (wrapped->exception()) {
            try {
                std::rethrow_exception(wrapped->exception());
            } catch (const std::exception &inner) {
                return QString::fromUtf8(inner.what());
            } catch (...) {
            }
        }
    }
    return QString::fromUtf8(e.what());
}

void warn(const QString &text, const char *function, int line)
{
    writeLog(text, QStringLiteral(__FILE__), QString::fromLatin1(function), line, LogLevel::Warning);
}

} // namespace

IFlowCommand::IFlowCommand(AppEnv *env, const AppServices &services, const QJsonObject &args,
                           const QString &flowName, const QString &entityUuid)
    : appEnv(env)
    , userAccessService(services.userAccessService)
    , businessAccessService(services.businessAccessService)
    , kktService(services.kktService)
    , printService(services.printService)
    , acquiringService(services.acquiringService)
    , args(args)
    , entityUuid(entityUuid)
    , flowName(flowName)
{
}

IFlowCommand::~IFlowCommand() = default;

QString IFlowCommand::keyCondition() const
{
    return QStringLiteral("command_name = %1 AND flow_name = %2 AND entity_uuid = %3")
        .arg(sqlTextLiteral(name()), sqlTextLiteral(flowName), sqlTextLiteral(entityUuid));
}

QFuture<QList<QJSValue>> IFlowCommand::up()
{
    QFuture<QList<QJSValue>> ran = thenOnce(templateRun(), [this](QList<QJSValue> result) {
        writeStatusRecord(result, result.isEmpty());
        return result;
    });
    ran = onFailedOnce(ran, [this](const AppException &e) { return failed(e.message(), e.description()); });
    ran = onFailedOnce(ran, [this](const std::exception &e) { return failed(exceptionText(e), QString()); });
    return onFailedOnce(ran, [this]() { return failed(tr("Неизвестная ошибка команды"), QString()); });
}

QFuture<QList<QJSValue>> IFlowCommand::down()
{
    QFuture<QList<QJSValue>> ran = onFailedOnce(templateDown(), [this](const AppException &e) {
        QString text;
        QDebug(&text).nospace() << "[FLOW_CMD] op=down name=" << name() << " status=error msg=" << e.message()
                                << " desc=" << e.description();
        warn(text, "IFlowCommand::down", __LINE__);
        return QList<QJSValue>{QJSValue(e.message()), QJSValue(e.description())};
    });
    ran = onFailedOnce(ran, [this](const std::exception &e) {
        const QString what = exceptionText(e);
        QString text;
        QDebug(&text).nospace() << "[FLOW_CMD] op=down name=" << name() << " status=error msg=" << qUtf8Printable(what);
        warn(text, "IFlowCommand::down", __LINE__);
        return QList<QJSValue>{QJSValue(what), QJSValue(QString())};
    });
    return onFailedOnce(ran, [this]() {
        QString text;
        QDebug(&text).nospace() << "[FLOW_CMD] op=down name=" << name() << " status=error msg=unknown";
        warn(text, "IFlowCommand::down", __LINE__);
        return QList<QJSValue>{QJSValue(tr("Неизвестная ошибка команды")), QJSValue(QString())};
    });
}

void IFlowCommand::initializeRecord()
{
    // One statement, so two commands with the same key that start together still leave
    // one row.
    const QString sql = QStringLiteral(
        "INSERT INTO flow_commands_hash (flow_name, command_name, entity_uuid, flow_args) "
        "SELECT %1, %2, %3, %4 WHERE NOT EXISTS "
        "(SELECT 1 FROM flow_commands_hash WHERE command_name = %2 AND flow_name = %1 "
        "AND entity_uuid = %3)")
        .arg(sqlTextLiteral(flowName), sqlTextLiteral(name()), sqlTextLiteral(entityUuid),
             sqlTextLiteral(compactJson(args)));
    try {
        AsyncSQLQuery::exec(sql).waitForFinished();
    } catch (const AppException &e) {
        QString text;
        QDebug(&text).nospace() << "[FLOW_CMD] op=initializeRecord status=error msg=" << e.message()
                                << " desc=" << e.description();
        warn(text, "IFlowCommand::initializeRecord", __LINE__);
    }
}

void IFlowCommand::updateFlowArg(const QString &key, const QJsonValue &value)
{
    args.insert(key, value);
    AsyncSQLQuery::exec(QStringLiteral("UPDATE flow_commands_hash SET flow_args = %1 WHERE %2")
                            .arg(sqlTextLiteral(compactJson(args)), keyCondition()))
        .waitForFinished();
}

QList<QJSValue> IFlowCommand::failed(const QString &message, const QString &description)
{
    QString text;
    QDebug(&text).nospace() << "[FLOW_CMD] op=up name=" << name() << " status=error msg=" << message
                            << " desc=" << description;
    warn(text, "IFlowCommand::failed", __LINE__);
    const QList<QJSValue> result{QJSValue(message), QJSValue(description)};
    writeStatusRecord(result, false);
    return result;
}

void IFlowCommand::writeStatusRecord(const QList<QJSValue> &result, bool finished)
{
    const QString message = result.isEmpty() ? QString() : result.at(0).toString();
    const QString description = result.size() < 2 ? QString() : result.at(1).toString();
    const QString sql = QStringLiteral(
        "UPDATE flow_commands_hash SET error_message = %1, error_description = %2, is_finished = %3 "
        "WHERE %4")
        .arg(sqlQuoteOrNull(message), sqlQuoteOrNull(description),
             finished ? QStringLiteral("true") : QStringLiteral("false"), keyCondition());
    try {
        AsyncSQLQuery::exec(sql).waitForFinished();
    } catch (const AppException &e) {
        QString text;
        QDebug(&text).nospace() << "[FLOW_CMD] op=writeStatusRecord status=error msg=" << e.message()
                                << " desc=" << e.description();
        warn(text, "IFlowCommand::writeStatusRecord", __LINE__);
    }
}
