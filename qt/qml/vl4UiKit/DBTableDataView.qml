import QtQuick
import QtQuick.Controls.Basic

// A database table: column titles over a scrolling grid of one-line cells. A double click on a
// cell opens its whole text, pretty-printed and coloured when it is JSON. Rows keep their height.
Rectangle {
    id: root

    property var tableColumns: []
    property var tableData: []

    function moveToFirst() {
        grid.contentY = grid.originY
    }

    color: Theme.colorBackgroundBasic

    HorizontalHeaderView {
        id: header
        objectName: "dbtable.header"
        syncView: grid
        clip: true
        model: root.tableColumns
        delegate: Rectangle {
            required property var modelData
            implicitWidth: DpiSettings.scaling(150)
            implicitHeight: DpiSettings.scaling(45)
            color: Theme.colorBackgroundBasic
            border.color: Theme.colorStrokeDark
            border.width: 1
            clip: true

            Label {
                anchors.fill: parent
                text: String(modelData)
                textFormat: Text.PlainText
                color: Theme.colorTextPrimary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.bold: true
                font.pixelSize: DpiSettings.scaling(16)
            }
        }
    }

    TableView {
        id: grid
        objectName: "dbtable.grid"
        y: DpiSettings.scaling(50)
        width: root.width
        height: root.height
        clip: true
        columnSpacing: 0
        rowSpacing: 0
        model: root.tableData
        delegate: Rectangle {
            id: cell
            required property var display
            readonly property string cellText: display === undefined || display === null ? "" : String(display)
            implicitWidth: DpiSettings.scaling(150)
            implicitHeight: DpiSettings.scaling(45)
            color: "transparent"
            border.color: Theme.colorStrokeDark
            border.width: 1
            clip: true

            // Parses the cell's text as JSON; a text that is not JSON is shown unchanged.
            function openDetails() {
                let parsed
                let isJson = true
                try {
                    parsed = JSON.parse(cellText)
                } catch (e) {
                    isJson = false
                }
                if (isJson) {
                    details.textFormat = Text.RichText
                    details.text = "<span style=\"white-space:pre-wrap\">"
                            + UiUtils.syntaxHighlight(parsed, Theme.isDark) + "</span>"
                } else {
                    details.textFormat = Text.PlainText
                    details.text = cellText
                }
                popup.open()
            }

            Label {
                objectName: "dbtable.cell_text"
                anchors.fill: parent
                leftPadding: 2
                rightPadding: 2
                text: cell.cellText
                textFormat: Text.PlainText
                color: Theme.colorTextPrimary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: DpiSettings.scaling(14)
            }

            MouseArea {
                objectName: "dbtable.cell_area"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onDoubleClicked: cell.openDetails()
            }

            Popup {
                id: popup
                objectName: "dbtable.popup"
                padding: DpiSettings.scaling(8)
                background: Rectangle {
                    id: popupBackground
                    color: Theme.colorBackgroundBasic

                    LazyLayerEffect {
                        target: popupBackground
                        effect: Component {
                            VLEffect {
                                shadowEnabled: true
                                shadowColor: "#80000000"
                            }
                        }
                    }
                }
                contentItem: Flickable {
                    objectName: "dbtable.popup_area"
                    implicitWidth: DpiSettings.scaling(350)
                    implicitHeight: Math.min(details.implicitHeight, DpiSettings.scaling(350))
                    contentWidth: width
                    contentHeight: details.implicitHeight
                    flickableDirection: Flickable.VerticalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Label {
                        id: details
                        objectName: "dbtable.popup_text"
                        width: DpiSettings.scaling(350)
                        color: Theme.colorTextPrimary
                        wrapMode: Text.WordWrap
                        clip: true
                    }
                }
            }
        }
    }
}
