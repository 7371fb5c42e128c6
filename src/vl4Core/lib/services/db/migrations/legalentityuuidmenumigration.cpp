#include "services/db/migrations/legalentityuuidmenumigration.h"

LegalEntityUuidMenuMigration::LegalEntityUuidMenuMigration()
    : StatementMigration(
          {QStringLiteral("LegalEntityUuidMenuMigration"), QStringLiteral("LegalEntityUuidMenuMigration"), QStringLiteral("LegalEntityUuidMenuMigration"), __FILE__},
          {
              "ALTER TABLE `menu` ADD COLUMN legal_entity_uuid TEXT;",
              "ALTER TABLE `menu` DROP COLUMN legal_entity_id;",
              "ALTER TABLE `receipt` ADD COLUMN legal_entity_uuid TEXT;",
              "ALTER TABLE `receipt` DROP COLUMN legal_entity_id;",
              "UPDATE config SET value = 0 WHERE key = 'last_update'",
          },
          {
              QStringLiteral("ALTER TABLE `menu` DROP COLUMN legal_entity_uuid"),
              QStringLiteral("ALTER TABLE `receipt` DROP COLUMN legal_entity_uuid"),
              QStringLiteral("ALTER TABLE `menu` ADD COLUMN legal_entity_id"),
              QStringLiteral("ALTER TABLE `receipt` ADD COLUMN legal_entity_id"),
          })
{
}
