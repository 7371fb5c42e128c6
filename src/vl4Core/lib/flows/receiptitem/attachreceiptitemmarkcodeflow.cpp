#include "flows/receiptitem/attachreceiptitemmarkcodeflow.h"

#include "flows/flowfactory.h"
#include "logic/logicservice.h"
#include "logic/menulogic.h"
#include "models/entity/menu.h"
#include "models/entity/nomenclature.h"
#include "models/syncmodel.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"
#include "shared/icodecheckservice.h"
#include "shared/markirovkaparser.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("attach_receipt_item_markcode", AttachReceiptItemMarkcodeFlow)

AttachReceiptItemMarkcodeFlow::AttachReceiptItemMarkcodeFlow(AppEnv *env, const AppServices &services,
                                                             QJsonObject args)
    : IChangeReceiptItem(env, services, args, QStringLiteral("attach_receipt_item_markcode_flow"))
    , m_uuid(args.value(QStringLiteral("uuid")).toString())
    , m_codeCheckService(services.codeCheckService)
{
    // The code travels as Base64 so that its group separators survive the JSON.
    const QJsonValue markcode = args.value(QStringLiteral("markcode"));
    if (markcode.isString())
        m_markcode = QByteArray::fromBase64(markcode.toString().toLocal8Bit());
}

QFuture<QList<QJSValue>> AttachReceiptItemMarkcodeFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][ATTACHMARKCODE]"), QStringLiteral("attachreceiptitemmarkcodeflow"),
                              QStringLiteral("AttachReceiptItemMarkcodeFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        requireEditableOrder(text("Невозможно изменить заказ!"));
        const MarkirovkaParser code(m_markcode);
        if (code.raw().isEmpty())
            throw TextException(text("Код маркировки пустой"), QString());

        ReceiptItem item;
        try {
            item = ownItem(m_uuid, text("Позиция не найдена"));
        } catch (const TextException &) {
            // Unknown, removed or of another order: to this order the item does not exist.
            throw TextException(text("Позиция не найдена"), QString());
        }

        auto *codeCheck = qobject_cast<ICodeCheckService *>(m_codeCheckService);
        if (!codeCheck)
            throw TextException(text("Невозможно изменить заказ"), text("Ошибка логики приложения"));
        MenuLogic menuLogic = logicService->menuLogic(item.menu_id());
        const Menu menu = menuLogic.menu().result();
        const Nomenclature nomenclature = menuLogic.nomenclature().result();
        if (!codeCheck->needMarkcode(menu, nomenclature))
            throw TextException(nomenclature.isKeg() ? text("Позиция с крана продаётся по коду кеги")
                                                     : text("Позиция продаётся без кода маркировки"),
                                QString());
        if (!item.markcode().isEmpty())
            throw TextException(text("У позиции уже есть код маркировки"), QString());
        const QString refusal = codeCheck->markcodeError(menu, code).result();
        if (!refusal.isEmpty())
            throw TextException(refusal, QString());

        const QString pending = QStringLiteral("pending");
        item.setMarkcode(QString::fromLatin1(code.toBase64()));
        item.setRrStatus(pending);
        item.setLmchzStatus(pending);
        item.setOismStatus(pending);
        item.setTspiotStatus(pending);
        item.setUpdatedAt(QDateTime::currentDateTimeUtc());
        EntityRepo::insert(QList<ReceiptItem>{item}).waitForFinished();
        journalModel->insert(QList<ReceiptItem>{item}).waitForFinished();
        transaction.commit();

        AppEnv::postTablesChanged(appEnv, {QStringLiteral("receipt_item")});
        return {};
    });
}
