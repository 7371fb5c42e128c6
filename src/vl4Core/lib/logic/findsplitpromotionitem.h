#pragma once

#include "models/entity/receiptitem.h"

#include <QList>
#include <QSet>
#include <QString>

// Items joined by discount_parent_receipt_item_uuid (an n+1 reward and the items that earned it)
// form one promotion group, which moves to another order whole or not at all.

// The uuid of the first chosen item, in the order of `items`, whose group reaches an item that is
// not chosen; empty when every chosen group is chosen whole. A parent outside `items` links nothing.
QString findSplitPromotionItem(const QList<ReceiptItem> &items, const QSet<QString> &chosen);

// "Позиции акции переносятся вместе: «name»", translated.
QString promotionSplitMessage(const QString &name);
