import QtQuick
import QtQuick.Layouts

// On-screen letter keyboard: Russian, English and a symbol layout, a one-character shift, caps
// lock and a language list. It types into the text item it is given, at the cursor position the
// host passes in, without key events and without taking focus.
Item {
    id: root

    property string currentCode: LanguageKeyboard.defaultCode
    readonly property string currentKeyboard: isDig ? "dig" : currentCode
    required property int cursorPosition
    property bool enableCaps: true
    readonly property int hrem: Math.trunc(DpiSettings.scaling(55))
    property bool isDig: false
    property bool isForeveUpper: false
    property bool isUpper: false
    required property var textInput
    readonly property int wrem: Math.trunc((parent ? parent.width : 0) / 12)

    signal enterClicked()

    function pressKeyboard(text) {
        textInput.insert(cursorPosition, text);
        if (isUpper)
            isUpper = false;
    }

    function pressRemoveKyeboard() {
        if (cursorPosition === 0)
            return;
        const p = cursorPosition;
        const old = textInput.text;
        textInput.text = old.substring(0, p - 1) + old.substring(p);
        textInput.cursorPosition = p - 1;
    }

    function shownText(key) {
        return (isForeveUpper || isUpper) ? key.toUpperCase() : key.toLowerCase();
    }

    function pressCaps() {
        if (isForeveUpper) {
            isForeveUpper = false;
            isUpper = false;
        } else {
            isUpper = !isUpper;
        }
    }

    readonly property var rows: LanguageKeyboard.keyboards[currentKeyboard] || [[], [], []]

    width: parent ? parent.width : 0
    height: 4 * hrem + 3 * DpiSettings.scaling(5)

    Timer {
        id: deleteRepeat
        objectName: "deleteRepeat"
        interval: 50
        repeat: true
        onTriggered: root.pressRemoveKyeboard()
    }

    component CharacterKey: VLKeyboardButton {
        required property string modelData
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.preferredHeight: root.hrem
        text: root.shownText(modelData)
        onClicked: root.pressKeyboard(text)
    }

    Column {
        width: root.width
        spacing: DpiSettings.scaling(5)

        RowLayout {
            objectName: "row1"
            width: parent.width

            Repeater {
                model: root.rows[0]
                CharacterKey {}
            }
        }

        RowLayout {
            objectName: "row2"
            width: parent.width

            Repeater {
                model: root.rows[1]
                CharacterKey {}
            }
        }

        RowLayout {
            objectName: "row3"
            width: parent.width

            VLKeyboardButton {
                objectName: "capsKey"
                visible: !root.isDig
                enabled: root.enableCaps
                Layout.preferredWidth: 1.3 * root.wrem
                Layout.preferredHeight: root.hrem
                icon: root.isForeveUpper
                      ? (Theme.isDark ? "qrc:/vl4uikit/icons/caps-filled-line-white.svg"
                                      : "qrc:/vl4uikit/icons/caps-filled-line-black.svg")
                      : root.isUpper
                        ? (Theme.isDark ? "qrc:/vl4uikit/icons/caps-filled-white.svg"
                                        : "qrc:/vl4uikit/icons/caps-filled-black.svg")
                        : (Theme.isDark ? "qrc:/vl4uikit/icons/caps-white.svg"
                                        : "qrc:/vl4uikit/icons/caps-black.svg")
                onClicked: root.pressCaps()
                onDoubleClicked: root.isForeveUpper = true
            }

            Repeater {
                model: root.rows[2]
                CharacterKey {}
            }

            VLKeyboardButton {
                objectName: "deleteKey"
                Layout.preferredWidth: 1.3 * root.wrem
                Layout.preferredHeight: root.hrem
                icon: Theme.isDark ? "qrc:/vl4uikit/icons/delete-white.svg"
                                   : "qrc:/vl4uikit/icons/delete-black.svg"
                onClicked: root.pressRemoveKyeboard()
                onPressAndHold: deleteRepeat.start()
                onReleased: deleteRepeat.stop()
            }
        }

        RowLayout {
            objectName: "row4"
            width: parent.width

            VLKeyboardButton {
                objectName: "modeKey"
                type: "primary"
                Layout.preferredWidth: root.wrem
                Layout.preferredHeight: root.hrem
                text: root.isDig ? "AБВ" : "?123"
                onClicked: root.isDig = !root.isDig
            }

            VLKeyboardButton {
                id: globeKey
                objectName: "globeKey"
                Layout.preferredWidth: root.wrem
                Layout.preferredHeight: root.hrem
                icon: "qrc:/vl4uikit/icons/globe-gray.svg"
                onClicked: languages.open()

                VLLanguagePopup {
                    id: languages
                    objectName: "languagePopup"
                    model: LanguageKeyboard.availbaleCodes
                    x: 0
                    y: -height - DpiSettings.scaling(8)
                    onClicked: code => {
                        languages.close();
                        root.currentCode = code;
                    }
                }
            }

            VLKeyboardButton {
                objectName: "commaKey"
                Layout.preferredWidth: root.wrem
                Layout.preferredHeight: root.hrem
                text: ","
                onClicked: root.pressKeyboard(",")
            }

            VLKeyboardButton {
                objectName: "spaceKey"
                Layout.fillWidth: true
                Layout.preferredHeight: root.hrem
                icon: Theme.isDark ? "qrc:/vl4uikit/icons/space-white.svg"
                                   : "qrc:/vl4uikit/icons/space-black.svg"
                onClicked: root.pressKeyboard(" ")
            }

            VLKeyboardButton {
                objectName: "periodKey"
                Layout.preferredWidth: root.wrem
                Layout.preferredHeight: root.hrem
                text: "."
                onClicked: root.pressKeyboard(".")
            }

            VLKeyboardButton {
                objectName: "enterKey"
                type: "primary"
                Layout.preferredWidth: 2 * root.wrem
                Layout.preferredHeight: root.hrem
                text: qsTr("Ввод")
                onClicked: root.enterClicked()
            }
        }
    }
}
