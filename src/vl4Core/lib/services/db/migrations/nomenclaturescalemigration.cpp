#include "services/db/migrations/nomenclaturescalemigration.h"

NomenclatureScaleMigration::NomenclatureScaleMigration()
    : StatementMigration(
          {QStringLiteral("NomenclatureScaleMigration"), QStringLiteral("NomenclatureScaleMigration"), QStringLiteral("NomenclatureScaleMigration"), __FILE__},
          {
              "ALTER TABLE nomenclature ADD COLUMN scale_name TEXT",
              "ALTER TABLE nomenclature ADD COLUMN scale_value INTEGER",
          },
          {
              QStringLiteral("ALTER TABLE nomenclature DROP COLUMN scale_name"),
              QStringLiteral("ALTER TABLE nomenclature DROP COLUMN scale_value"),
          })
{
}
