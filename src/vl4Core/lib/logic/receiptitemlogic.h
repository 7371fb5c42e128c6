#pragma once

#include "logic/offeredmenutag.h"
#include "models/entity/kegaction.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptitemrecipechange.h"
#include "models/entity/receiptitemtag.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

// The query object of one receipt item.
class ReceiptItemLogic
{
public:
    explicit ReceiptItemLogic(const QString &uuid);

    // The bound item, a removed one included.
    QFuture<ReceiptItem> item() const;
    // Removed items included; newest first.
    QFuture<QList<ReceiptItem>> listByUuids(const QList<QString> &uuids) const;
    QFuture<QList<ReceiptItem>> itemsByDiscountParentUuids(const QList<QString> &uuids) const;
    // The latest live return of an item.
    QFuture<ReceiptItem> byReturnItem(const QString &itemUuid) const;
    // Whether a live sale that has not been returned carries the marking code (its Base64 text).
    QFuture<bool> isContainsCode(const QString &code) const;
    QFuture<int> nomenclatureId() const;
    QFuture<KegAction> kegAction() const;
    QFuture<QList<ReceiptItemRecipeChange>> receiptItemRecipeChanges() const;

    QFuture<QList<ReceiptItemTag>> tags(bool withDeleted) const;
    QFuture<std::optional<OfferedMenuTag>> offeredTag(const QString &menuTagUuid) const;

private:
    QString m_uuid;
};
