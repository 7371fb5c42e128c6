#include "logic/findsplitpromotionitem.h"

#include <QHash>
#include <QObject>

QString findSplitPromotionItem(const QList<ReceiptItem> &items, const QSet<QString> &chosen)
{
    QSet<QString> known;
    for (const ReceiptItem &item : items)
        known.insert(item.uuid());

    QHash<QString, QList<QString>> links;
    for (const ReceiptItem &item : items) {
        const QString parent = item.discount_parent_receipt_item_uuid();
        if (parent.isEmpty() || !known.contains(parent))
            continue;
        links[item.uuid()].append(parent);
        links[parent].append(item.uuid());
    }

    QSet<QString> visited;
    for (const ReceiptItem &item : items) {
        const QString start = item.uuid();
        if (!chosen.contains(start) || visited.contains(start))
            continue;
        QList<QString> stack{start};
        visited.insert(start);
        while (!stack.isEmpty()) {
            const QString current = stack.takeLast();
            for (const QString &linked : links.value(current)) {
                if (!chosen.contains(linked))
                    return start;
                if (!visited.contains(linked)) {
                    visited.insert(linked);
                    stack.append(linked);
                }
            }
        }
    }
    return QString();
}

QString promotionSplitMessage(const QString &name)
{
    return QObject::tr("Позиции акции переносятся вместе: «%1»").arg(name);
}
