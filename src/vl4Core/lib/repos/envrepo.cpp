#include "repos/envrepo.h"

#include "shared/exceptions/dbexception.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/dbconnections.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString InsertSql = QStringLiteral("INSERT INTO config (key, value, updated_at) VALUES (:key, :value, :updated_at)");
const QString SelectSql = QStringLiteral("SELECT value FROM config WHERE key = :key ");

QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// An object is stored as its compact JSON; anything else as its text form, never as NULL.
QString renderedValue(const QVariant &value)
{
    if (value.canConvert<QJsonObject>()) {
        const QJsonObject object = value.toJsonObject();
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    const QString text = value.toString();
    return text.isNull() ? QString(QLatin1String("")) : text;
}

} // namespace

ENVRepo::ENVRepo(QObject *parent)
    : QObject(parent)
{
}

void ENVRepo::insertENV(const QString &name, const QVariant &value)
{
    QSqlQuery query(DbConnections::database());
    query.prepare(InsertSql);
    query.bindValue(QStringLiteral(":key"), name);
    query.bindValue(QStringLiteral(":value"), value);
    query.bindValue(QStringLiteral(":updated_at"), now());
    if (!query.exec())
        throw DBException(query.lastError());
}

QString ENVRepo::selectENV(const QString &name)
{
    QSqlQuery query(DbConnections::database());
    query.prepare(SelectSql);
    query.bindValue(QStringLiteral(":key"), name);
    if (!query.exec())
        throw DBException(query.lastError());
    return query.next() ? query.value(0).toString() : QString();
}

QFuture<void> ENVRepo::asyncInsertENV(const QString &name, const QVariant &value)
{
    return AsyncSQLQuery::exec(InsertSql, QVariantMap{{QStringLiteral(":key"), name},
                                           {QStringLiteral(":value"), renderedValue(value)},
                                           {QStringLiteral(":updated_at"), now()}})
        .then([](const QSqlQuery &) {});
}

QFuture<QVariant> ENVRepo::asyncSelectENV(const QString &name)
{
    return AsyncSQLQuery::exec(SelectSql, QVariantMap{{QStringLiteral(":key"), name}}).then([](QSqlQuery query) {
        return query.next() ? query.value(0) : QVariant();
    });
}
