import QtQuick
import QtQuick.Controls.Basic

// A service panel for one SQL text: the technician types it and runs it; the host executes it and
// writes back whether it succeeded, its error and the rows it returned. The text goes out exactly
// as typed and the last result stays until the host replaces it.
Rectangle {
    id: root

    property bool isQuerySucess: false
    property var queryError
    property var resultQueryDataColumns: []
    property var resultQueryDataModel: []

    signal needExecuteQuery(var query)

    width: parent ? parent.width : 0
    color: Theme.colorBackgroundBasic
    radius: DpiSettings.scaling(12)

    VLTextArea {
        id: query
        objectName: "sqlquerywidget.query"
        x: DpiSettings.scaling(20)
        y: DpiSettings.scaling(20)
        width: root.width - DpiSettings.scaling(80)
        areaHeight: DpiSettings.scaling(150)
        areaColor: Theme.colorBackgroundAdditive
        maxLength: 10000
        placeholderText: qsTr("Введите ваш SQL запрос...")
    }

    Label {
        objectName: "sqlquerywidget.result"
        x: DpiSettings.scaling(20)
        y: DpiSettings.scaling(185)
        width: root.width - DpiSettings.scaling(40)
        height: DpiSettings.scaling(30)
        font.bold: true
        font.pixelSize: DpiSettings.scaling(18)
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        // The database's error text is shown as it is, never read as markup; no error yet reads empty.
        textFormat: Text.PlainText
        text: root.isQuerySucess ? "Success"
                                 : "Fail: %1".arg(root.queryError === undefined || root.queryError === null
                                                  ? "" : String(root.queryError))
        color: root.isQuerySucess ? Theme.colorGreen : Theme.colorRed
    }

    DBTableDataView {
        objectName: "sqlquerywidget.table"
        x: DpiSettings.scaling(20)
        y: DpiSettings.scaling(220)
        width: root.width - DpiSettings.scaling(40)
        height: root.height - DpiSettings.scaling(400)
        tableColumns: root.resultQueryDataColumns
        tableData: root.resultQueryDataModel
    }

    Footer {
        objectName: "sqlquerywidget.footer"
        width: root.width
        height: DpiSettings.scaling(104)
        anchors.bottom: root.bottom
        color: Theme.colorBackgroundBasic

        Row {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: DpiSettings.scaling(24)
            spacing: DpiSettings.scaling(24)

            TextButton {
                objectName: "sqlquerywidget.run_button"
                size: "l"
                type: "secondary"
                text: qsTr("Выполнить")
                onClicked: root.needExecuteQuery(query.text)
            }
        }
    }
}
