#include "flows/receiptitem/receiptitemtagflow.h"

#include "flows/flowfactory.h"
#include "logic/logicservice.h"
#include "logic/receiptitemlogic.h"
#include "models/syncmodel.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

#include <QJsonArray>

VL4_REGISTER_FLOW("toggle_receipt_item_tag", ReceiptItemTagFlow)

ReceiptItemTagFlow::ReceiptItemTagFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IChangeReceiptItem(env, services, args, QStringLiteral("receipt_item_tag_flow"))
    , m_menuTagUuid(args.value(QStringLiteral("menu_tag_uuid")).toString())
{
    for (const QJsonValue &uuid : args.value(QStringLiteral("uuids_array")).toArray())
        m_uuids.append(uuid.toString());
    // An item named twice would get two rows of the same tag.
    m_uuids.removeDuplicates();
}

QFuture<QList<QJSValue>> ReceiptItemTagFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][RECEIPTITEMTAG]"), QStringLiteral("receiptitemtagflow"),
                              QStringLiteral("ReceiptItemTagFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        const QString cannot = text("Невозможно изменить заказ!");
        requireEditableOrder(cannot);
        if (m_uuids.isEmpty())
            throw TextException(text("Не найдены позиции"), QString());
        // The rule vouches for the current order only: every item must be one of its live items.
        ownItems(m_uuids, cannot);

        ReceiptItemLogic first = logicService->receiptItemLogic(m_uuids.first());
        bool removing = false;
        for (const ReceiptItemTag &tag : first.tags(false).result())
            removing = removing || tag.menu_tag_uuid() == m_menuTagUuid;
        std::optional<OfferedMenuTag> offered;
        if (!removing) {
            offered = first.offeredTag(m_menuTagUuid).result();
            if (!offered)
                throw TextException(text("Тег недоступен для этой позиции"), QString());
        }

        const QDateTime now = QDateTime::currentDateTimeUtc();
        QList<ReceiptItemTag> rows;
        for (const QString &uuid : std::as_const(m_uuids))
            rows += toggledRows(uuid, offered, now);
        if (!rows.isEmpty()) {
            EntityRepo::insert(rows).waitForFinished();
            journalModel->insert(rows).waitForFinished();
        }
        transaction.commit();

        if (!rows.isEmpty())
            AppEnv::postTablesChanged(appEnv, {QStringLiteral("receipt_item_tag")});
        return {};
    });
}

QList<ReceiptItemTag> ReceiptItemTagFlow::toggledRows(const QString &itemUuid,
                                                      const std::optional<OfferedMenuTag> &offered,
                                                      const QDateTime &now) const
{
    QList<ReceiptItemTag> rows;
    bool seen = false;
    for (ReceiptItemTag tag : logicService->receiptItemLogic(itemUuid).tags(true).result()) {
        const bool live = !tag.deleted_at().isValid();
        if (tag.menu_tag_uuid() == m_menuTagUuid) {
            if (!offered) {
                if (live) {
                    tag.setDeletedAt(now);
                    tag.setUpdatedAt(now);
                    rows.append(tag);
                }
            } else if (!seen) {
                // Only the tag's first row counts: it is revived rather than a second one made.
                seen = true;
                if (!live) {
                    tag.setName(offered->name);
                    tag.setDeletedAt(QDateTime());
                    tag.setUpdatedAt(now);
                    rows.append(tag);
                }
            }
        } else if (offered && live && offered->otherTagUuids.contains(tag.menu_tag_uuid())) {
            // One tag of a single-choice group at a time.
            tag.setDeletedAt(now);
            tag.setUpdatedAt(now);
            rows.append(tag);
        }
    }
    if (offered && !seen) {
        ReceiptItemTag tag;
        tag.setUuid(newUuid());
        tag.setReceiptItemUuid(itemUuid);
        tag.setMenuTagUuid(m_menuTagUuid);
        tag.setName(offered->name);
        tag.setCreatedAt(now);
        tag.setUpdatedAt(now);
        rows.append(tag);
    }
    return rows;
}
