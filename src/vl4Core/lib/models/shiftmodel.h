#pragma once

#include "models/entity/shift.h"
#include "models/recordlistmodel.h"

#include <QHash>

// Every shift of the point, general and personal, highest number first. A failed load is passed on
// to the caller of update(). The shift flows put the shifts they have just written into the model
// at once with insertOrReplace(), from any thread.
class ShiftModel : public RecordListModel<Shift>
{
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        UuidRole,
        ParentUuidRole,
        TypeRole,
        NumberRole,
        UserIdRole = Qt::UserRole + 7,
        CreatedByRole,
        CreatedAtRole,
        UpdatedAtRole,
        ClosedAtRole,
    };

    explicit ShiftModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The shift at the row, or the empty shift (empty uuid).
    Shift shiftAt(int row) const;
    // The first shift with exactly this uuid, or the empty shift.
    Shift shiftByUuid(const QString& uuid) const;
    // The first general shift in row order (after a load the one with the highest number), or the
    // empty shift.
    Shift lastGeneralShift() const;

    // Each given shift replaces the row with its uuid in place, or goes on top when there is none;
    // one reset, nothing written. Returns once the rows are changed.
    void insertOrReplace(const QList<Shift>& shifts);

protected:
    QVariant roleValue(const Shift& shift, int role) const override;
    QString purgeStatement(int day) const override;

private:
    int indexOfUuid(const QList<Shift>& rows, const QString& uuid) const;
};
