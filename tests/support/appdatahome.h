#pragma once

#include <QString>

namespace TestSupport {

// The data folder of the terminal for tests of the application core and of the program itself:
// the terminal keeps its point database under the data home (XDG_DATA_HOME), in a folder named
// after its organisation and application.

// Where the terminal keeps "point.db" under the given data home.
QString pointDbPath(const QString &dataHome);

// Points this process's data home (and its platform settings, with the update check switched off) at
// the given folder and names the application as the terminal
// names itself, so a core made afterwards keeps its database at pointDbPath(dataHome).
void useDataHome(const QString &dataHome);

// The rows of a table of the SQLite file at the path, read on a connection of its own; -1 when the
// file cannot be opened or the table read.
int countRows(const QString &dbPath, const QString &table);

} // namespace TestSupport
