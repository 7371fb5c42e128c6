#pragma once

#include "base/failurerecord.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"

#include <QObject>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <memory>

// The load of one shift's totals for a view model: the general shift's, or once those of a shift the
// owner named; one load at a time, and none while no general shift is known.
class ShiftTotalsLoad
{
public:
    explicit ShiftTotalsLoad(AppEnv *env) : m_env(env) {}

    // Remembers a shift for the next load; an empty uuid keeps the one remembered.
    void select(const QString &shiftUuid)
    {
        if (!shiftUuid.isEmpty())
            m_selectedShiftUuid = shiftUuid;
    }

    // Runs the statement for the shift and hands what `read` makes of it to `apply` on the owner's
    // thread, the named shift then forgotten. A failed load is logged as the owner's (file, function)
    // and leaves the way open for the next one.
    template<typename Row>
    void start(QObject *owner, const QString &statement, Row (*read)(QSqlQuery &),
               std::function<void(const Row &)> apply, const QString &file, const QString &function, int line)
    {
        const QString generalUuid = m_env->generalShift.get().uuid();
        if (generalUuid.isEmpty() || m_loading)
            return;
        const QString shiftUuid = m_selectedShiftUuid.isEmpty() ? generalUuid : m_selectedShiftUuid;
        m_loading = true;
        // The row is read on the pool thread that ran the statement.
        const auto row = std::make_shared<Row>();
        onFailedWhileAlive(onFailedWhileAlive(thenWhileAlive(AsyncSQLQuery::execThen(statement, QVariantList{shiftUuid},
                                               [read, row](QSqlQuery query) { *row = read(query); }),
                       owner,
                  [this, row, apply = std::move(apply)]() {
                      m_selectedShiftUuid = QString();
                      m_loading = false;
                      apply(*row);
                  }), owner, [this, file, function, line](const AppException &error) {
                // A failed load must not leave the totals frozen for the rest of the run.
                m_loading = false;
                writeLog(FailureRecord::plain(error), file, function, line, LogLevel::Warning);
            }), owner, [this] { m_loading = false; });
    }

private:
    AppEnv *m_env;
    bool m_loading = false;
    QString m_selectedShiftUuid;
};
