import QtQuick

// Turns a hardware keyboard or keypad into named signals for screens with a numpad. Keys reach
// it only while it has the active focus; every key travels on to the parents as well.
Item {
    id: root

    // Backspace hold: 0 idle, 1 a first hold is running, 2 the next hold is a second one.
    property int backSpaceCount: 0

    signal backSpacePressed()
    signal backSpaceReleased()
    signal backSpaceToClosePressed()
    signal keyAsteriskPressed()
    signal keyCommaPressed()
    signal keyEnterPressed()
    signal keyMinusPressed()
    signal keyPlusPressed()
    signal keySlashPressed()
    signal keyZeroPressed()
    signal numpadNumberKeyPressed(var number)

    focus: true

    Component.onCompleted: forceActiveFocus()

    Keys.onPressed: function (event) {
        event.accepted = false
        const keypad = (event.modifiers & Qt.KeypadModifier) !== 0
        switch (event.key) {
        case Qt.Key_Plus: keyPlusPressed(); return
        case Qt.Key_Equal: if (!keypad) keyPlusPressed(); return
        case Qt.Key_Minus: keyMinusPressed(); return
        case Qt.Key_0: keyZeroPressed(); return
        case Qt.Key_Slash: keySlashPressed(); return
        case Qt.Key_Asterisk: keyAsteriskPressed(); return
        case Qt.Key_Comma: if (!keypad) keyCommaPressed(); return
        case Qt.Key_Period: keyCommaPressed(); return
        case Qt.Key_Enter: keyEnterPressed(); return
        case Qt.Key_Return: if (!keypad) keyEnterPressed(); return
        case Qt.Key_Backspace: if (!keypad) backSpacePress(event.isAutoRepeat); return
        }
        if (event.key >= Qt.Key_1 && event.key <= Qt.Key_9)
            numpadNumberKeyPressed(event.key - Qt.Key_0)
    }

    Keys.onReleased: function (event) {
        event.accepted = false
        if (event.key === Qt.Key_Backspace && !event.isAutoRepeat)
            backSpaceCount = backSpaceCount === 1 ? 2 : 0
    }

    function backSpacePress(autoRepeat) {
        if (!autoRepeat) {
            backSpaceToClosePressed()
        } else if (backSpaceCount === 0) {
            backSpaceCount = 1
            backSpacePressed()
        } else if (backSpaceCount === 2) {
            backSpaceReleased()
        }
    }
}
