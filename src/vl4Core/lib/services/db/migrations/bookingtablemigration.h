#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds table bookings: uuids for halls and tables, the hall of a table by uuid, the schedule of
// discounts, and the order rebuilt to name its table by uuid.
class BookingTableMigration : public StatementMigration
{
public:
    BookingTableMigration();
};
