#pragma once

#include "flows/receiptitem/ichangenameditems.h"
#include "logic/offeredmenutag.h"
#include "models/entity/receiptitemtag.h"

#include <optional>

// Switches one menu tag on or off for a set of items of the current order: off everywhere when
// the first item carries it, otherwise on everywhere, in place of the other tags of a
// single-choice group. Rows are kept: a removed tag is soft-deleted and an added one revives its
// old row.
class ReceiptItemTagFlow : public IChangeNamedItems
{
public:
    ReceiptItemTagFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    // The rows of one item to write for the toggle; `offered` is empty in remove mode.
    QList<ReceiptItemTag> toggledRows(const QString &itemUuid, const std::optional<OfferedMenuTag> &offered,
                                      const QDateTime &now) const;

    QString m_menuTagUuid;
};
