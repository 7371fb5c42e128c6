import QtQuick

// The blinking cursor of the kit's text fields; red while the field is in error.
Rectangle {
    id: root

    property bool cursorVisible: {
        if (parent instanceof TextInput || parent instanceof TextEdit)
            return parent.cursorVisible
        return false
    }
    property bool isError: false

    width: 1
    height: 12
    color: isError ? Theme.colorRed : Theme.colorBrand
    visible: cursorVisible

    onCursorVisibleChanged: {
        if (!cursorVisible)
            visible = false
    }

    SequentialAnimation {
        id: blink
        loops: Animation.Infinite
        running: root.cursorVisible
        PropertyAction { target: root; property: "visible"; value: true }
        PauseAnimation { duration: 600 }
        PropertyAction { target: root; property: "visible"; value: false }
        PauseAnimation { duration: 600 }
    }
}
