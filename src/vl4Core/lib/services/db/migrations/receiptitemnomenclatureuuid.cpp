/*
 * Adds a nullable nomenclature_uuid to receipt_item through the statement list, but undoes it in
 * its own down.
 */
#include "services/db/migrations/receiptitemnomenclatureuuid.h"

ReceiptItemNomenclatureUuid::ReceiptItemNomenclatureUuid()
    : StatementMigration({QStringLiteral("ReceiptItemNomenclatureUuid"), QStringLiteral("ReceiptItemNomenclatureUuid"),
                          QStringLiteral("ReceiptItemNomenclatureUuid"), __FILE__},
                         {"ALTER TABLE receipt_item ADD COLUMN nomenclature_uuid TEXT;"}, {})
{
}

// Unlike the inherited down, this one examines its statement: if the column cannot be dropped, the
// step returns false before end().
bool ReceiptItemNomenclatureUuid::down(const QSqlDatabase &db)
{
    MigrationFrame f = frame(db, QStringLiteral("down"));
    f.start(QStringLiteral("down"));
    if (!f.exec(QStringLiteral("ALTER TABLE receipt_item DROP COLUMN nomenclature_uuid;")))
        return false;
    return f.end(QStringLiteral("down"));
}
