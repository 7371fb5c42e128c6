import QtQuick
import QtQuick.Controls.Basic

// A row of cells, each a quantity above its unit or kind (nutrition facts of a dish).
ListView {
    id: root

    height: DpiSettings.scaling(52)
    width: parent ? parent.width : 0
    orientation: ListView.Horizontal
    // With fewer than two cells there is no gap to share out.
    spacing: count > 1 ? ((parent ? parent.width : 0) - count * DpiSettings.scaling(55)) / (count - 1) : 0
    interactive: contentWidth > width

    delegate: Column {
        id: cell

        required property var modelData

        width: DpiSettings.scaling(49)
        height: DpiSettings.scaling(52)

        Label {
            id: quantityLabel
            objectName: "quantity"
            width: cell.width
            height: cell.height / 2
            text: cell.modelData.quantity === undefined ? "" : String(cell.modelData.quantity)
            color: Theme.colorTextPrimary
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: DpiSettings.fontScaling(16)
            font.weight: Font.Medium
        }

        Label {
            objectName: "type"
            width: cell.width
            height: cell.height / 2
            visible: quantityLabel.text !== ""
            text: cell.modelData.type === undefined ? "" : String(cell.modelData.type)
            color: Theme.colorTextSecondary
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: DpiSettings.fontScaling(16)
            font.weight: Font.Medium
        }
    }
}
