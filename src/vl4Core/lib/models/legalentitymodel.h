#pragma once

#include "models/entity/legalentity.h"
#include "models/recordlistmodel.h"

#include <QHash>

// The legal entities of the point that are not deleted, by ascending id. The lookups are safe from
// any thread.
class LegalEntityModel : public RecordListModel<LegalEntity>
{
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        UuidRole,
        ParentIdRole,
        TaxationRole = Qt::UserRole + 5,
        ReverseNameRole,
        NameRole,
        InnRole,
        KppRole,
        LegalAdressRole,
        PostAdressRole,
        CreatedAtRole,
        UpdatedAtRole,
        DeletedAtRole,
    };

    explicit LegalEntityModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The first legal entity with exactly this uuid (a null uuid counts as empty), or the empty one.
    LegalEntity legalEntityByUuid(const QString& uuid) const;
    // The first legal entity with this id, or the empty one.
    LegalEntity legalEntityById(int id) const;
    // The legal entity at the row, or the empty one.
    LegalEntity legalEntityAt(int row) const;
    // The row of the first legal entity with this id, or -1.
    int indexById(int id) const;

protected:
    QVariant roleValue(const LegalEntity& entity, int role) const override;
    QString purgeStatement(int day) const override;
};
