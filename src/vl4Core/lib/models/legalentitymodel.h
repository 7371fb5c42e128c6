#pragma once

#include "models/recordlistmodel.h"

// The legal entities of the point, row by row.
class LegalEntityModel : public RecordListModel<QVariantMap>
{
public:
    explicit LegalEntityModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][LEGALENTITY]"), QStringLiteral("SELECT * FROM legal_entity;"), parent)
    {
    }
};
