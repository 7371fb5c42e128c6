#pragma once

#include <QString>

// The application's data files. They all lie in the platform's application-local data folder.

// The data folder, created with all missing parents when it does not exist.
QString appDataDir();
// The point database.
QString pointDbPath();
