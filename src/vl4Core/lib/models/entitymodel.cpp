#include "models/entitymodel.h"

#include "services/logs/writelog.h"
#include "shared/exceptions/appexception.h"

#include <QDebug>
#include <QMetaType>

EntityModel::EntityModel(QObject *parent)
    : QAbstractListModel(parent)
{
    static const int registered = qRegisterMetaType<VoidFuture>("VoidFuture");
    Q_UNUSED(registered);
}

EntityModel::~EntityModel() = default;

qint64 toSecsOrZero(const QDateTime &dateTime)
{
    return dateTime.isValid() ? dateTime.toSecsSinceEpoch() : 0;
}

QString epochSecondsExpression(const QString &column)
{
    return QStringLiteral("(CASE WHEN typeof(%1) = 'text' THEN CAST(strftime('%s', %1) AS INTEGER) ELSE %1 END)")
        .arg(column);
}

QString daysAgoExpression(int days)
{
    return QStringLiteral("CAST(strftime('%s', 'now', '-%1 day') AS INTEGER)").arg(days);
}

QString olderThanDaysCondition(const QString &column, int days)
{
    return QStringLiteral("%1 < %2").arg(epochSecondsExpression(column), daysAgoExpression(days));
}

QString modelErrorText(const QString &prefix, const AppException &error)
{
    QString text;
    {
        QDebug stream(&text);
        stream.nospace().noquote() << prefix;
        stream.quote() << error.message();
        stream.noquote() << " desc=";
        stream.quote() << error.description();
    }
    return text;
}

void logModelError(const QString &tag, const QString &op, const QString &function, const AppException &error)
{
    const QString prefix = QStringLiteral("[MODEL][%1] op=%2 status=error msg=").arg(tag, op);
    writeLog(modelErrorText(prefix, error), QStringLiteral(__FILE__), function, __LINE__, LogLevel::Critical);
}
