#pragma once

#include "models/recordlistmodel.h"

// The marking check log. Nothing here shows it, so a refresh reads nothing.
class ChzLogModel : public RecordListModel<QVariantMap>
{
public:
    explicit ChzLogModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][CHZLOG]"), QStringLiteral("SELECT * FROM chz_logs;"), parent)
    {
    }

    VoidFuture update(QString uuid = QString()) override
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
};
