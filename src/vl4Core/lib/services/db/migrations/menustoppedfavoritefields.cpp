#include "services/db/migrations/menustoppedfavoritefields.h"

MenuStoppedFavoriteFields::MenuStoppedFavoriteFields()
    : StatementMigration(
          {QStringLiteral("MenuStoppedFavoriteFields"), QStringLiteral("MenuFavoriteMigration"), QStringLiteral("MenuStoppedFavoriteFields"), __FILE__},
          {
              "ALTER TABLE menu ADD COLUMN favorite_by INTEGER;",
              "ALTER TABLE menu ADD COLUMN favorite_at INTEGER;",
              "ALTER TABLE menu ADD COLUMN stopped_by INTEGER;",
              "ALTER TABLE menu ADD COLUMN stopped_at INTEGER;",
          },
          {
              QStringLiteral("ALTER TABLE menu DROP COLUMN favorite_by"),
              QStringLiteral("ALTER TABLE menu DROP COLUMN favorite_at"),
              QStringLiteral("ALTER TABLE menu DROP COLUMN stopped_by"),
              QStringLiteral("ALTER TABLE menu DROP COLUMN stopped_at"),
          })
{
}
