import QtQuick
import QtQuick.Controls.Basic

// What is left in a keg: an icon whose colour and fill level show the remaining share, then the
// remaining volume in bold, optionally with the litre unit.
Row {
    id: root

    required property real quantity
    required property real usedQuantity
    property bool showMeasurement: false

    readonly property real remainingPercent: 100 - UiUtils.calculatePercentage(quantity, usedQuantity)

    function kegIcon() {
        const p = remainingPercent;
        if (quantity === 0 || p === 0)
            return "qrc:/vl4uikit/icons/keg-empty.svg";
        if (p === 100)
            return "qrc:/vl4uikit/icons/keg-full.svg";
        if (p > 66 && p < 100)
            return "qrc:/vl4uikit/icons/keg-green.svg";
        if (p > 33 && p <= 66)
            return "qrc:/vl4uikit/icons/keg-orange.svg";
        if (p > 0 && p <= 33)
            return "qrc:/vl4uikit/icons/keg-red.svg";
        return "qrc:/vl4uikit/icons/keg-empty.svg";
    }

    height: DpiSettings.scaling(16)
    spacing: DpiSettings.scaling(5)

    Image {
        objectName: "kegIcon"
        width: root.height
        height: root.height
        source: root.kegIcon()
    }

    Label {
        id: quantityText
        objectName: "quantityText"
        height: root.height
        verticalAlignment: Text.AlignVCenter
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(14)
        font.bold: true
        text: qsTr("%1 %2").arg(root.quantity - root.usedQuantity)
                           .arg(root.showMeasurement ? qsTr("л") : "").trim()

        LazyLayerEffect {
            target: quantityText
            effect: Component {
                VLEffect {
                    shadowEnabled: true
                    shadowBlur: 0.4
                    shadowColor: "#90000000"
                    shadowHorizontalOffset: 0
                    shadowVerticalOffset: 0
                }
            }
        }
    }
}
