import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T

// A full-window editor for another text field with the on-screen keyboard (or numpad for a
// digits-only field). Only Enter writes the edited text back; every other way out leaves it.
Dialog {
    id: root

    required property Item backgroundItem
    readonly property Item keyboardArea: area.textArea
    property Item textInput: null

    readonly property int hints: textInput ? textInput.inputMethodHints : Qt.ImhNone
    readonly property bool digitsOnly: hints === Qt.ImhDigitsOnly

    function leave() {
        area.textArea.focus = false
        root.backgroundItem.forceActiveFocus()
        root.close()
    }

    function writeBack() {
        if (root.textInput)
            root.textInput.text = area.textArea.text
        root.backgroundItem.forceActiveFocus()
        root.close()
    }

    onTextInputChanged: {
        area.textArea.text = textInput ? textInput.text : ""
        area.textArea.cursorVisible = true
        area.textArea.cursorPosition = area.textArea.text.length
    }

    parent: T.Overlay.overlay
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: DpiSettings.scaling(8)
    dim: true
    modal: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Item { }

    T.Overlay.modeless: Rectangle {
        color: "#AA000000"
        DialogBlur { source: root.backgroundItem }
    }

    contentItem: Item {
        MouseArea {
            objectName: "vlkeyboarddialog.outside"
            width: parent.width
            height: parent.height - keys.height
            onClicked: root.leave()
        }

        Column {
            id: keys
            width: parent.width
            y: parent.height - height

            VLTextArea {
                id: area
                width: parent.width
            }

            Item {
                width: parent.width
                height: DpiSettings.scaling(20)
            }

            VLVirtualKeyboard {
                objectName: "vlkeyboarddialog.keyboard"
                width: parent.width
                textInput: area.textArea
                cursorPosition: area.textArea.cursorPosition
                visible: !root.digitsOnly
                enableCaps: root.hints !== Qt.ImhUppercaseOnly && root.hints !== Qt.ImhLowercaseOnly
                isForeveUpper: root.hints === Qt.ImhUppercaseOnly
                onEnterClicked: root.writeBack()
            }

            VLVirtualNumpad {
                objectName: "vlkeyboarddialog.numpad"
                width: parent.width
                textInput: area.textArea
                cursorPosition: area.textArea.cursorPosition
                visible: root.digitsOnly
                onEnterClicked: root.writeBack()
            }

            Item {
                width: parent.width
                height: DpiSettings.scaling(37)

                Image {
                    x: DpiSettings.scaling(20)
                    anchors.verticalCenter: parent.verticalCenter
                    source: Theme.isDark ? "qrc:/vl4uikit/icons/hide-keyboard-grey.svg" : "qrc:/vl4uikit/icons/hide-keyboard-white.svg"
                    MouseArea {
                        objectName: "vlkeyboarddialog.hide"
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.leave()
                    }
                }
            }
        }
    }
}
