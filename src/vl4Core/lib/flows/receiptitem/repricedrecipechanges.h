#pragma once

#include <QtGlobal>

#include "models/entity/receiptitemrecipechange.h"

#include <QList>

// The modifiers of one item priced again for another item, with the sum of their totals in kopecks.
struct RepricedRecipeChanges
{
    QList<ReceiptItemRecipeChange> changes;
    qint64 total = 0;
};
