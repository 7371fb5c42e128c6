#pragma once

#include <QString>

// The warehouse documents the cloud upload can send, named by their table names.
namespace WarehouseDocument {

bool isKnownKind(const QString &tableName);

} // namespace WarehouseDocument
