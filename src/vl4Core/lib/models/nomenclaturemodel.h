#pragma once

#include "models/entity/nomenclature.h"
#include "models/recordlistmodel.h"

// Every item of the product catalogue by ascending id, deleted ones included.
class NomenclatureModel : public RecordListModel<Nomenclature>
{
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        UuidRole,
        NameRole,
        CategoryIdRole,
        TypeRole,
        DescriptionRole,
        CreatedAtRole,
        DeleteAtRole,
    };

    explicit NomenclatureModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant roleValue(const Nomenclature& nomenclature, int role) const override;
    QString purgeStatement(int day) const override;
};
