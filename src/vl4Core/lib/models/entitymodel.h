#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QFuture>
#include <QString>

class AppException;

// The future that the models' slots answer with; known to the meta-object system under this name.
using VoidFuture = QFuture<void>;

// The base of the list models over one table of the point database. Each model reloads its rows with
// update() and purges old rows of its table with removeOldEntity(); both answer with a future.
class EntityModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit EntityModel(QObject *parent = nullptr);
    ~EntityModel() override;

public slots:
    virtual VoidFuture update(QString uuid = QString()) = 0;
    virtual VoidFuture removeOldEntity(int day = 0) = 0;
};

// Seconds since the epoch of a set date-time, 0 for an unset one.
qint64 toSecsOrZero(const QDateTime &dateTime);

// The column's value as seconds since the epoch, whether it holds ISO-8601 text or a number.
QString epochSecondsExpression(const QString &column);

// The moment that lies the given number of days before now, in seconds since the epoch.
QString daysAgoExpression(int days);

// True when the column's time lies more than the given number of days before now; a NULL or
// unreadable time never matches.
QString olderThanDaysCondition(const QString &column, int days);

// The error record of a list model: the prefix as it stands, then the failure's message and
// description each as a quoted string (quotes, backslashes and control characters escaped).
QString modelErrorText(const QString &prefix, const AppException &error);

// Writes the error record of a list model at level 3: "[MODEL][<tag>] op=<op> status=error msg=..."
// with op "load", "remove" or "save".
void logModelError(const QString &tag, const QString &op, const QString &function, const AppException &error);
