import QtQuick
import QtQuick.Layouts

// On-screen numeric keypad of four rows of four keys, centred in its width. It types into the
// text item it is given, at the cursor position the host passes in, and checks nothing.
Item {
    id: root

    required property int cursorPosition
    readonly property int hrem: Math.trunc(DpiSettings.scaling(55))
    required property var textInput
    readonly property int wrem: Math.trunc(DpiSettings.scaling(55))

    signal enterClicked()

    function pressKeyboard(text) {
        textInput.insert(cursorPosition, text);
    }

    function pressRemoveKyeboard() {
        if (cursorPosition === 0)
            return;
        const p = cursorPosition;
        const old = textInput.text;
        textInput.text = old.substring(0, p - 1) + old.substring(p);
        textInput.cursorPosition = p - 1;
    }

    width: parent ? parent.width : 0
    height: 4 * hrem + 3 * DpiSettings.scaling(5)

    Timer {
        id: deleteRepeat
        objectName: "deleteRepeat"
        interval: 50
        repeat: true
        onTriggered: root.pressRemoveKyeboard()
    }

    component Key: VLKeyboardButton {
        Layout.preferredWidth: root.wrem
        Layout.preferredHeight: root.hrem
    }

    component CharacterKey: Key {
        required property string modelData
        objectName: "key" + modelData
        text: modelData
        onClicked: root.pressKeyboard(modelData)
    }

    Column {
        id: block
        objectName: "block"
        width: 4 * root.wrem + 3 * 5
        x: (root.width - width) / 2
        spacing: DpiSettings.scaling(5)

        RowLayout {
            Repeater {
                model: LanguageKeyboard.numpads[0]
                CharacterKey {}
            }
        }

        RowLayout {
            Repeater {
                model: LanguageKeyboard.numpads[1]
                CharacterKey {}
            }

            Key {
                objectName: "spaceKey"
                icon: Theme.isDark ? "qrc:/vl4uikit/icons/space-white.svg"
                                   : "qrc:/vl4uikit/icons/space-black.svg"
                onClicked: root.pressKeyboard(" ")
            }
        }

        RowLayout {
            Repeater {
                model: LanguageKeyboard.numpads[2]
                CharacterKey {}
            }

            Key {
                objectName: "deleteKey"
                icon: Theme.isDark ? "qrc:/vl4uikit/icons/delete-white.svg"
                                   : "qrc:/vl4uikit/icons/delete-black.svg"
                onClicked: root.pressRemoveKyeboard()
                onPressAndHold: deleteRepeat.start()
                onReleased: deleteRepeat.stop()
            }
        }

        RowLayout {
            Repeater {
                model: LanguageKeyboard.numpads[3]
                CharacterKey {}
            }

            Key {
                objectName: "enterKey"
                text: qsTr("Ввод")
                onClicked: root.enterClicked()
            }
        }
    }
}
