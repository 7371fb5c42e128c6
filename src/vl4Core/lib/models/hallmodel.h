#pragma once

#include "models/entity/hall.h"
#include "models/recordlistmodel.h"

#include <QHash>

// The halls of the point that are not deleted, oldest first.
class HallModel : public RecordListModel<Hall>
{
    Q_OBJECT
public:
    enum Roles { IdRole = Qt::UserRole + 1, UuidRole, TextRole };

    explicit HallModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The first hall with exactly this uuid, or the empty hall.
    Hall hallByUuid(const QString& uuid) const;
    // The uuid of the first hall, or an empty text.
    QString firstUuid() const;
    // The row of the first hall with this id, or -1.
    int indexById(int id) const;

protected:
    QVariant roleValue(const Hall& hall, int role) const override;
    QString purgeStatement(int day) const override;
};
