pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts

// On-screen numeric keypad: it keeps no value, each key only emits a signal.
GridLayout {
    id: root

    property bool attention: false
    property bool enableComma: true
    property bool enableDeleted: true
    property real keySize: DpiSettings.scaling(64)

    signal commaClicked()
    signal deleteClicked()
    signal numpadClicked(int num)

    columns: 3
    rows: 4
    columnSpacing: DpiSettings.scaling(24)
    rowSpacing: DpiSettings.scaling(24)
    clip: true

    // A circular digit key; "0" stays live under attention, "1".."9" do not.
    component DigitKey: Rectangle {
        id: key
        required property string digit
        property bool ignoresAttention: false
        objectName: "numpad.key_" + digit
        width: root.keySize
        height: root.keySize
        radius: width / 2
        color: keyArea.pressed ? Theme.colorBrand : "transparent"
        border.width: DpiSettings.lineScaling(1)
        border.color: root.attention ? Theme.colorRed
                                     : keyArea.pressed ? Theme.colorBrand : Theme.colorTextSecondary
        Behavior on color {
            ColorAnimation { duration: 100 }
        }

        Label {
            x: (key.width - width) / 2
            y: (key.height - height) / 2
            text: key.digit
            color: root.attention ? Theme.colorRed
                                  : keyArea.pressed ? Theme.colorTextButton : Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(24)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        MouseArea {
            id: keyArea
            anchors.fill: parent
            enabled: key.ignoresAttention || !root.attention
            cursorShape: Qt.PointingHandCursor
            onClicked: root.numpadClicked(parseInt(key.digit))
        }
    }

    Repeater {
        model: ["1", "2", "3", "4", "5", "6", "7", "8", "9"]
        delegate: Row {
            id: cell
            required property string modelData
            Layout.preferredWidth: root.keySize
            Layout.preferredHeight: root.keySize
            DigitKey {
                digit: cell.modelData
            }
        }
    }

    Row {
        Layout.preferredWidth: root.keySize
        Layout.preferredHeight: root.keySize
        Item {
            objectName: "numpad.key_comma"
            width: root.keySize
            height: root.keySize
            Label {
                anchors.fill: parent
                visible: root.enableComma
                text: ","
                color: root.attention ? Theme.colorRed : Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(24)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                background: Rectangle {
                    width: root.keySize
                    height: root.keySize
                    radius: width / 2
                    color: commaArea.pressed ? Theme.colorBrand : "transparent"
                    border.width: DpiSettings.lineScaling(1)
                    border.color: root.attention ? Theme.colorRed
                                                 : commaArea.pressed ? Theme.colorBrand : Theme.colorTextSecondary
                    Behavior on color {
                        ColorAnimation { duration: 100 }
                    }
                }
                MouseArea {
                    id: commaArea
                    anchors.fill: parent
                    visible: root.enableComma
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.commaClicked()
                }
            }
        }
    }

    Row {
        Layout.preferredWidth: root.keySize
        Layout.preferredHeight: root.keySize
        DigitKey {
            digit: "0"
            ignoresAttention: true
        }
    }

    Row {
        Layout.preferredWidth: root.keySize
        Layout.preferredHeight: root.keySize
        Item {
            objectName: "numpad.key_delete"
            width: root.keySize
            height: root.keySize
            visible: root.enableDeleted
            enabled: root.enableDeleted && !root.attention
            Image {
                objectName: "numpad.delete_icon"
                anchors.centerIn: parent
                width: 24
                height: 24
                sourceSize: Qt.size(24, 24)
                source: Theme.isDark ? "qrc:/vl4uikit/icons/delete-white.svg"
                                     : "qrc:/vl4uikit/icons/delete-black.svg"
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.deleteClicked()
            }
        }
    }
}
