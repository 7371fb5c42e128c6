#pragma once

#include "services/db/migrations/statementmigration.h"

// Adds order delivery and the source of an order.
class OrderDeliveryMigration : public StatementMigration
{
public:
    OrderDeliveryMigration();
};
