/*
 * Keeps settings in table config through one insert and one select statement, each shared by a
 * synchronous and an asynchronous method. The synchronous pair runs through
 * AsyncSQLQuery::runDetached and the asynchronous pair through AsyncSQLQuery::exec, with a
 * continuation that drops the query or takes the one value from it. The class holds no state of
 * its own.
 */
#include "repos/envrepo.h"

#include "shared/alivecontinuation.h"
#include "shared/exceptions/dbexception.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/dbconnections.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The statement carries no conflict clause, so replacing the row of a stored key rests on the
// table's definition.
const QString InsertSql = QStringLiteral("INSERT INTO config (key, value, updated_at) VALUES (:key, :value, :updated_at)");
const QString SelectSql = QStringLiteral("SELECT value FROM config WHERE key = :key ");

QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// An object is stored as its compact JSON; anything else as its text form, never as NULL.
QString renderedValue(const QVariant &value)
{
    // canConvert goes by the type held, so a QVariantMap is stored as JSON as well as a
    // QJsonObject.
    if (value.canConvert<QJsonObject>()) {
        const QJsonObject object = value.toJsonObject();
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    const QString text = value.toString();
    // A null QString would be bound as NULL; an invalid QVariant therefore becomes an empty,
    // non-null text.
    return text.isNull() ? QString(QLatin1String("")) : text;
}

} // namespace

ENVRepo::ENVRepo(QObject *parent)
    : QObject(parent)
{
}

// The value is passed on as given; renderedValue is applied only in asyncInsertENV.
void ENVRepo::insertENV(const QString &name, const QVariant &value)
{
    // Off the GUI thread the statement stays prepared on the thread's connection: the sync journal
    // stores its position here with every batch it applies.
    AsyncSQLQuery::runDetached(InsertSql,
                               QVariantMap{{QStringLiteral(":key"), name}, {QStringLiteral(":value"), value},
                                           {QStringLiteral(":updated_at"), now()}},
                               false);
}

QString ENVRepo::selectENV(const QString &name)
{
    QSqlQuery query = AsyncSQLQuery::runDetached(SelectSql, QVariantMap{{QStringLiteral(":key"), name}}, false);
    // An absent key and a stored empty text both come back empty; asyncSelectENV can tell them
    // apart.
    return query.next() ? query.value(0).toString() : QString();
}

QFuture<void> ENVRepo::asyncInsertENV(const QString &name, const QVariant &value)
{
    return thenOnce(AsyncSQLQuery::exec(InsertSql, QVariantMap{{QStringLiteral(":key"), name},
                                           {QStringLiteral(":value"), renderedValue(value)},
                                           {QStringLiteral(":updated_at"), now()}}), [](const QSqlQuery &) {});
}

QFuture<QVariant> ENVRepo::asyncSelectENV(const QString &name)
{
    return thenOnce(AsyncSQLQuery::exec(SelectSql, QVariantMap{{QStringLiteral(":key"), name}}), [](QSqlQuery query) {
        return query.next() ? query.value(0) : QVariant();
    });
}
