import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import vl4UiKit

// One setting of a settings list: a switch or a check box for a boolean, a drop-down list for a
// setting with options. Every edit is reported through bodyInputed and written back by the list;
// the model announces nothing for the edited row, so the control keeps its own state meanwhile.
Item {
    id: root

    property var body
    property string componentType: ""
    property string error: ""
    property var fieldOptions
    property var fieldType
    property string title: ""

    readonly property bool isBoolType: fieldType === "bool"
    readonly property var sourceComponent: {
        if (isBoolType)
            return componentType === "switch" ? switchComponent : checkBoxComponent
        if (fieldOptions && fieldOptions.length > 0)
            return comboBoxComponent
        return undefined
    }

    signal bodyInputed(var value)

    height: isBoolType ? boolBody.height : optionBody.height

    Component {
        id: switchComponent

        VLSwitch {
            objectName: "settingsfield.switch"
            text: ""
            checked: !!root.body
            onClicked: root.bodyInputed(checked)
        }
    }

    Component {
        id: checkBoxComponent

        VLCheckBox {
            objectName: "settingsfield.check_box"
            checked: !!root.body
            isError: root.error !== ""
            onClicked: root.bodyInputed(checked)
        }
    }

    Component {
        id: comboBoxComponent

        VLComboBox {
            id: comboBox
            objectName: "settingsfield.combo_box"
            model: root.fieldOptions
            backgroundColor: Theme.colorBackgroundSecondary
            isError: root.error !== ""
            onActivated: root.bodyInputed(currentText)

            // A new model resets the selection to the first entry: the value's place is bound anew.
            function bindSelection() {
                currentIndex = Qt.binding(function () {
                    return root.fieldOptions ? root.fieldOptions.indexOf(String(root.body)) : -1
                })
            }
            onModelChanged: bindSelection()
            Component.onCompleted: bindSelection()
        }
    }

    Item {
        id: boolBody
        objectName: "settingsfield.bool_body"
        width: root.width
        // A caption longer than the row takes further lines, and the row grows with it.
        height: Math.max(DpiSettings.scaling(48), boolTitle.implicitHeight + DpiSettings.scaling(12),
                         boolControl.implicitHeight + DpiSettings.scaling(12))
        visible: root.isBoolType

        RowLayout {
            anchors.fill: parent
            spacing: DpiSettings.scaling(12)

            Label {
                id: boolTitle
                objectName: "settingsfield.bool_title"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                text: root.title
                textFormat: Text.PlainText
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(16)
                wrapMode: Text.Wrap
            }

            Loader {
                id: boolControl
                Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                Layout.preferredWidth: item ? item.implicitWidth : implicitWidth
                active: root.isBoolType
                sourceComponent: active ? root.sourceComponent : undefined
            }
        }

        VLDivider {
            width: parent.width
            height: 1
            y: parent.height - DpiSettings.scaling(1)
        }
    }

    Column {
        id: optionBody
        objectName: "settingsfield.option_body"
        width: root.width
        spacing: DpiSettings.scaling(4)
        visible: !root.isBoolType

        Label {
            objectName: "settingsfield.option_title"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            color: Theme.colorTextSecondary
            font.pixelSize: DpiSettings.fontScaling(14)
        }

        Loader {
            id: optionLoader
            width: parent.width
            active: !root.isBoolType
            sourceComponent: active ? root.sourceComponent : undefined
            onLoaded: item.width = Qt.binding(function () { return optionLoader.width })
        }

        Item {
            width: 1
            height: DpiSettings.scaling(8)
        }
    }
}
