import QtQuick
import QtQuick.Controls.Basic

// A service panel over one database: choose a table, then scroll its rows. The host lists the
// tables, loads the chosen one and writes its columns and rows back; the panel only shows them.
Rectangle {
    id: root

    property var dbTableNames: []
    property var selectedTableColumns: []
    property var selectedTableData: []

    signal tableSelected(var table)

    width: parent ? parent.width : 0
    color: Theme.colorBackgroundBasic
    radius: DpiSettings.scaling(12)

    VLComboBox {
        id: tables
        objectName: "dbtablewidget.tables"
        x: DpiSettings.scaling(20)
        y: DpiSettings.scaling(20)
        width: root.width - DpiSettings.scaling(100)
        height: DpiSettings.scaling(40)
        backgroundColor: Theme.colorBackgroundAdditive
        model: root.dbTableNames
        // Every choice counts, the table already shown too: the host reloads it.
        onActivated: index => {
            table.moveToFirst()
            root.tableSelected(textAt(index))
        }
    }

    DBTableDataView {
        id: table
        objectName: "dbtablewidget.table"
        x: DpiSettings.scaling(20)
        y: DpiSettings.scaling(80)
        width: root.width - DpiSettings.scaling(40)
        height: root.height - DpiSettings.scaling(150)
        tableColumns: root.selectedTableColumns
        tableData: root.selectedTableData
    }
}
