pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A one-row strip of preset cells; a click emits the cell's value.
Rectangle {
    id: root

    required property var model

    signal clicked(var num)

    color: "transparent"
    height: DpiSettings.scaling(46)
    radius: DpiSettings.scaling(12)
    width: parent ? parent.width : 0
    border.color: Theme.colorStrokeLight
    border.width: 1

    Row {
        id: row
        width: root.width
        height: root.height

        Repeater {
            id: cells
            model: root.model
            delegate: Label {
                id: cell
                required property int index
                required property var modelData
                width: row.width / cells.count - 1
                height: row.height
                text: modelData.key
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: DpiSettings.fontScaling(18)
                font.weight: Font.Bold
                color: cellArea.pressed ? Theme.colorBrand : Theme.colorTextPrimary

                MouseArea {
                    id: cellArea
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.clicked(cell.modelData.value)
                }

                Rectangle {
                    visible: cell.index < cells.count - 1
                    color: Theme.colorStrokeLight
                    width: 1
                    height: cell.height
                    x: cell.width - 1
                }
            }
        }
    }
}
