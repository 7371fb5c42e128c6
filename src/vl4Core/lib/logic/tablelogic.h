#pragma once

#include "models/entity/table.h"

#include <QFuture>
#include <QString>

// Questions about one table of a hall, bound to its uuid.
class TableLogic
{
public:
    explicit TableLogic(const QString &uuid);

    // The table, removed or not; an invalid record when there is none.
    QFuture<Table> tableLogic() const;
    // The table while the point has it: an invalid record once it is removed, or when there is none.
    QFuture<Table> liveTable() const;

private:
    QString m_uuid;
};
