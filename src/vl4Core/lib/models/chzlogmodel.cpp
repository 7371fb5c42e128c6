#include "models/chzlogmodel.h"

#include "repos/entityrepo.h"
#include "shared/alivecontinuation.h"

ChzLogModel::ChzLogModel(QObject* parent)
    : RecordListModel(QStringLiteral("CHZLOG"), QStringLiteral("SELECT * FROM chz_logs;"), parent)
{
}

QHash<int, QByteArray> ChzLogModel::roleNames() const
{
    return {
        {ReqIdRole, "reqIdRole"},
        {ReqTimestampRole, "reqTimestampRole"},
        {CodeRole, "codeRole"},
        {IsSyncRole, "isSyncRole"},
    };
}

VoidFuture ChzLogModel::update(QString uuid)
{
    Q_UNUSED(uuid);
    auto emptyReset = [this] {
        beginResetModel();
        endResetModel();
    };
    if (QThread::currentThread() == thread())
        emptyReset();
    else
        QMetaObject::invokeMethod(this, emptyReset, Qt::QueuedConnection);
    return QtFuture::makeReadyFuture();
}

VoidFuture ChzLogModel::insert(const ChzLog& log)
{
    return thenOnce(EntityRepo::insert(log), [this] { changeRows([](QList<ChzLog>&) {}); });
}

QVariant ChzLogModel::roleValue(const ChzLog& log, int role) const
{
    switch (role) {
    case ReqIdRole:
        return log.req_id;
    case ReqTimestampRole:
        return log.req_timestamp;
    case CodeRole:
        return log.code;
    case IsSyncRole:
        return log.is_sync;
    default:
        return {};
    }
}

QString ChzLogModel::purgeStatement(int day) const
{
    // The times are compared as text, which keeps ten-digit seconds in time order.
    return QStringLiteral(" DELETE FROM chz_logs  WHERE (req_timestamp < strftime('%s', 'now', '-") + QString::number(day)
        + QStringLiteral(" day'))");
}
