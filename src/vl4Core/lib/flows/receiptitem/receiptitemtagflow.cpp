#include "flows/receiptitem/receiptitemtagflow.h"

#include "flows/flowfactory.h"
#include "logic/logicservice.h"
#include "logic/receiptitemlogic.h"
#include "models/syncmodel.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("toggle_receipt_item_tag", ReceiptItemTagFlow)

ReceiptItemTagFlow::ReceiptItemTagFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IChangeNamedItems(env, services, args, QStringLiteral("receipt_item_tag_flow"))
    , m_menuTagUuid(args.value(QStringLiteral("menu_tag_uuid")).toString())
{
}

QFuture<QList<QJSValue>> ReceiptItemTagFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][RECEIPTITEMTAG]"), QStringLiteral("receiptitemtagflow"),
                              QStringLiteral("ReceiptItemTagFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        // Every named item must be a live item of the current order, though only tag rows are written.
        namedOwnItems(text("Невозможно изменить заказ!"));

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
