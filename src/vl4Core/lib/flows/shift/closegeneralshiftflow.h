#pragma once

#include "flows/iflow.h"

#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <QStringList>

// Closes the environment's general shift with the cash counted per legal entity, closing every
// personal shift still open under it, on the main terminal.
class CloseGeneralShiftFlow : public IFlow
{
public:
    CloseGeneralShiftFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QList<QJSValue> closeShift();
    // The device steps of a closing. This terminal drives no fiscal register and no acquiring
    // terminal: the shift is not fiscal and nothing is left unconfirmed.
    bool closeKktShifts(QStringList *unconfirmed) const;
    QStringList reconcileAcquiring() const;

    int userId = 0;
    QDateTime closeDate;
    bool closeDateMalformed = false;
    QString comment;
    QJsonArray cashBalance;
};
