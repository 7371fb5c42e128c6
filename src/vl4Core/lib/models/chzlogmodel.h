#pragma once

#include "models/entity/chzlog.h"
#include "models/recordlistmodel.h"

// The marking check log. Nothing here shows it: the model reads nothing and stays empty, writes
// entries with insert() and purges the old ones.
class ChzLogModel : public RecordListModel<ChzLog>
{
    Q_OBJECT
public:
    enum Roles {
        ReqIdRole = Qt::UserRole + 1,
        ReqTimestampRole,
        CodeRole,
        IsSyncRole,
    };

    explicit ChzLogModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

public slots:
    // Announces a reset and reads nothing; the future is finished already.
    VoidFuture update(QString uuid = QString()) override;
    // Writes the entry as a new row, then announces a reset on the model's thread. A failed write
    // (a request id stored already) is not logged: it comes out of the future and no reset follows.
    VoidFuture insert(const ChzLog& log);

protected:
    QVariant roleValue(const ChzLog& log, int role) const override;
    // The entries whose request time, decimal seconds since the epoch, lies more than the day
    // count back.
    QString purgeStatement(int day) const override;
};
