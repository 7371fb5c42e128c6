#pragma once

#include "models/recordlistmodel.h"

// The menu items, row by row.
class MenuModel : public RecordListModel<QVariantMap>
{
public:
    explicit MenuModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][MENU]"), QStringLiteral("SELECT * FROM menu;"), parent)
    {
    }
};
