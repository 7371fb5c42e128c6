#include "models/shiftmodel.h"

ShiftModel::ShiftModel(QObject* parent)
    : RecordListModel(QStringLiteral("[MODEL][SHIFT]"),
                      QStringLiteral("SELECT * FROM shift ORDER BY number DESC, id DESC, created_at DESC;"), parent)
{
}

Shift ShiftModel::lastGeneralShift() const
{
    QReadLocker locker(&m_lock);
    for (const Shift& shift : m_rows)
        if (shift.type() == QLatin1String("general"))
            return shift;
    return Shift();
}
