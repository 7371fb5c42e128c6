#include "services/db/migrations/menufavoritemigration.h"

MenuFavoriteMigration::MenuFavoriteMigration()
    : StatementMigration(
          {QStringLiteral("MenuFavoriteMigration"), QStringLiteral("MenuFavoriteMigration"), QStringLiteral("MenuFavoriteMigration"), __FILE__},
          {
              "ALTER TABLE menu ADD COLUMN is_favorite BOOLEAN;",
              "ALTER TABLE menu ADD COLUMN is_stopped BOOLEAN;",
              "ALTER TABLE menu ADD COLUMN stopped_comment BOOLEAN;",
          },
          {
              QStringLiteral("ALTER TABLE menu DROP COLUMN is_favorite"),
              QStringLiteral("ALTER TABLE menu DROP COLUMN is_stopped"),
              QStringLiteral("ALTER TABLE menu DROP COLUMN stopped_comment"),
          })
{
}
