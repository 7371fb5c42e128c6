import QtQuick

// The table panel over the log database: the same choice and view as the terminal database's
// panel; the host lists and loads the log tables.
DBTableDataWidget {
}
