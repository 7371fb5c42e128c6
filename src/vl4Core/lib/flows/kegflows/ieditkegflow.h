#pragma once

#include "flows/iflow.h"
#include "flows/order/orderflowrun.h"
#include "models/entity/keg.h"
#include "models/entity/kegaction.h"
#include "services/env/tableset.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>

// The base of the keg flows: the shape of their run and the steps they share. Every keg flow reads
// and writes inside one write transaction of its worker thread; a refusal or a failed write rolls
// it back, is logged as a warning and answered [message, description].
class IEditKegFlow : public IFlow
{
public:
    IEditKegFlow(AppEnv *env, const AppServices &services, const QJsonObject &args, const QString &name);

protected:
    // The keg's data as the create and edit requests both give it.
    struct KegArguments
    {
        explicit KegArguments(const QJsonObject &args);

        int menuId = 0;
        double quantity = 0;
        QString tapId;
        qint64 producedAt = 0;
        qint64 expiredAt = 0;
        int rottedDays = 0;
        QString markcode;
        QString rrStatus;
        QString rrDescription;
    };

    // Runs the body on the global pool inside the transaction; after the commit the tables the body
    // names are announced and the answer is the empty list.
    QFuture<QList<QJSValue>> runInTransaction(const OrderFlowRun::LogSite &site, std::function<TableSet()> body);

    // The keg, removed or not; TextException "Не удалось найти кегу" when there is none.
    Keg findKeg(const QString &uuid) const;
    // TextException "Объем кеги должен быть больше нуля" unless the volume is a finite number above 0.
    static void requirePositiveVolume(double volume);
    // A new movement of the keg made by the signed-in user at `moment`; nothing is written.
    KegAction makeKegAction(const Keg &keg, const QString &type, const QString &tapId, double quantity,
                            const QDateTime &moment) const;
    // Writes the record's row and its journal entry inside the open transaction.
    void saveKeg(const Keg &keg) const;
    void saveKegAction(const KegAction &action) const;
    // 0 is no date; any other value that many seconds after the epoch, in UTC.
    static QDateTime dateTimeFromEpoch(qint64 seconds);

    // Argument readers: text when the key holds a string; an int or epoch value when it holds a
    // whole number (in range); a volume when it holds a number; else empty or 0.
    static QString textArgument(const QJsonObject &args, const char *key);
    static int intArgument(const QJsonObject &args, const char *key);
    static qint64 epochArgument(const QJsonObject &args, const char *key);
    static double volumeArgument(const QJsonObject &args, const char *key);

    static QString text(const char *source) { return OrderFlowRun::text(source); }
};
