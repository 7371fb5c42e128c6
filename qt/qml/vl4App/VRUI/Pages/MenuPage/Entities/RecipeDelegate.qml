pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import vl4UiKit

// One choice of a modifier group: an addition, a replacement or an ingredient that may be taken
// out. The row shows what the modifier model holds and reports every touch as a request; the
// model accepts, corrects or refuses it, and the row redraws from the model.
Rectangle {
    id: root

    required property string type
    required property string name
    required property string image
    required property string icon
    required property string priceText
    required property bool isRequired
    required property bool isMultiple
    required property int maxStep
    required property int minStep
    required property var model

    property bool isCheckedState: false
    property double quantityState: 0

    readonly property bool isSingleRequired: type === "add" && isRequired && !isMultiple
    readonly property bool showQuantity: type === "add" && (isMultiple || maxStep > 1 || quantityState > 1)
    readonly property bool stackedPrice: width < DpiSettings.scaling(300) && showQuantity && priceText !== ""
    readonly property bool radioShown: type === "change" || isSingleRequired
    readonly property bool checkShown: (type === "add" || type === "remove") && !isSingleRequired
    readonly property string pictureSource: image !== "" ? image : icon
    readonly property real stepMin: isRequired ? Math.max(1, minStep) : minStep

    signal changeCheck(bool check)
    signal changeQty(double value)

    // A tap on the row does what its visible selector does.
    function requestToggle() {
        if (radioShown) {
            if (!isCheckedState)
                changeCheck(true)
        } else if (checkShown) {
            changeCheck(!isCheckedState)
        }
    }

    height: stackedPrice ? DpiSettings.scaling(64) : DpiSettings.scaling(44)
    radius: DpiSettings.scaling(8)
    color: Theme.isDark ? Theme.colorBackgroundPrimary : Theme.colorBackgroundSecondary
    border.width: DpiSettings.scaling(1)
    border.color: isCheckedState ? Theme.colorBrand : "transparent"

    Image {
        id: picture
        objectName: "modifier.image"
        visible: root.pictureSource !== ""
        x: DpiSettings.scaling(8)
        anchors.verticalCenter: parent.verticalCenter
        width: visible ? DpiSettings.scaling(22) : 0
        height: DpiSettings.scaling(22)
        fillMode: Image.PreserveAspectFit
        sourceSize: Qt.size(DpiSettings.scaling(22), DpiSettings.scaling(22))
        source: root.pictureSource
    }

    Label {
        id: nameLabel
        objectName: "modifier.name"
        x: picture.visible ? picture.x + picture.width + DpiSettings.scaling(6) : DpiSettings.scaling(8)
        y: root.stackedPrice ? DpiSettings.scaling(4) : 0
        width: Math.max(0, (root.stackedPrice ? stepper.x : priceLabel.x) - DpiSettings.scaling(6) - x)
        height: root.stackedPrice ? DpiSettings.scaling(36) : root.height
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        text: root.name
        textFormat: Text.PlainText
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(14)
        font.strikeout: root.type === "remove" && !root.isCheckedState
    }

    Label {
        id: priceLabel
        objectName: "modifier.price"
        x: root.stackedPrice ? nameLabel.x : stepper.x - DpiSettings.scaling(8) - width
        y: root.stackedPrice ? nameLabel.y + nameLabel.height + DpiSettings.scaling(2) : 0
        height: root.stackedPrice ? DpiSettings.scaling(20) : root.height
        verticalAlignment: Text.AlignVCenter
        text: root.priceText
        textFormat: Text.PlainText
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(14)
        font.weight: Font.Normal
    }

    MouseArea {
        objectName: "modifier.row_area"
        width: root.stackedPrice ? stepper.x : priceLabel.x
        height: root.height
        onClicked: root.requestToggle()
    }

    VLSpinBox {
        id: stepper
        objectName: "modifier.quantity"
        visible: root.showQuantity
        width: visible ? DpiSettings.scaling(76) : 0
        height: DpiSettings.scaling(26)
        x: selectionBox.x - DpiSettings.scaling(6) - width
        anchors.verticalCenter: parent.verticalCenter
        value: root.quantityState
        max: root.maxStep
        min: root.stepMin
        suffix: ""
        onDecreaseClicked: root.changeQty(Math.max(root.stepMin, root.quantityState - 1))
        onIncreaseClicked: root.changeQty(Math.min(root.maxStep, root.quantityState + 1))
    }

    Item {
        id: selectionBox
        width: DpiSettings.scaling(28)
        height: root.height
        x: root.width - DpiSettings.scaling(4) - width

        VLCheckBox {
            id: checkBox
            objectName: "modifier.check"
            anchors.centerIn: parent
            visible: root.checkShown
            padding: DpiSettings.scaling(4)
            text: ""
            checked: root.isCheckedState
            // The model decides: the box never switches itself.
            nextCheckState: function () { return checkBox.checkState }
            onClicked: root.changeCheck(!root.isCheckedState)
        }

        VLRadioButton {
            id: radio
            objectName: "modifier.radio"
            anchors.centerIn: parent
            visible: root.radioShown
            type: "primary"
            mirror: true
            text: ""
            checked: root.isCheckedState
            onClicked: {
                if (!root.isCheckedState)
                    root.changeCheck(true)
            }
        }
    }
}
