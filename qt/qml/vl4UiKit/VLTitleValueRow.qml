import QtQuick
import QtQuick.Controls.Basic

// A row of cells, each a quantity above its unit or kind (nutrition facts of a dish).
ListView {
    id: root

    // Each cell is as wide as its texts and each line as high as its font: with large text the
    // cells stand closer, and where they no longer fit the row scrolls.
    readonly property real lineHeight: Math.max(DpiSettings.scaling(26), probe.implicitHeight)

    height: 2 * lineHeight
    width: parent ? parent.width : 0
    orientation: ListView.Horizontal
    // With fewer than two cells there is no gap to share out. Cells wider than the layout's take
    // the gaps in, so that the row still spans the width it fits in.
    spacing: count > 1 ? Math.max(DpiSettings.scaling(6),
                                  Math.min(((parent ? parent.width : 0) - count * DpiSettings.scaling(55)) / (count - 1),
                                           ((parent ? parent.width : 0) - cellsWidth(model) + (count - 1) * DpiSettings.scaling(6)) / (count - 1)))
                       : 0
    interactive: contentWidth > width

    // The width the cells of these entries take side by side at the least spacing: a user with
    // more cells than fit across lays them out in further rows.
    function cellsWidth(entries) {
        const cells = entries || []
        if (!metrics.font)
            return 0
        let sum = 0
        for (const cell of cells) {
            const quantity = cell.quantity === undefined ? "" : String(cell.quantity)
            const type = cell.type === undefined ? "" : String(cell.type)
            sum += Math.max(DpiSettings.scaling(49), Math.ceil(metrics.advanceWidth(quantity)), Math.ceil(metrics.advanceWidth(type)))
        }
        return sum + Math.max(0, cells.length - 1) * DpiSettings.scaling(6)
    }

    FontMetrics {
        id: metrics
        font: probe.font
    }

    Label {
        id: probe
        visible: false
        text: "0"
        font.pixelSize: DpiSettings.fontScaling(16)
        font.weight: Font.Medium
    }

    delegate: Column {
        id: cell

        required property var modelData

        width: Math.max(DpiSettings.scaling(49), quantityLabel.implicitWidth, typeLabel.implicitWidth)
        height: root.height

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
            id: typeLabel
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
