#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds the nomenclature item of a receipt item.
class ReceiptItemNomenclatureUuid : public StatementMigration
{
public:
    ReceiptItemNomenclatureUuid();
    bool down(const QSqlDatabase &db) override;
};
