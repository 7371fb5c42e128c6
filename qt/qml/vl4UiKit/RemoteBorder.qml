import QtQuick
import QtQuick.Controls

// Marks the screen while a support operator steers it: a red frame, a code
// tab with a close button and a disc at the operator's pointer.
Item {
    id: root

    property string code: ""
    property bool cursorVisible: false
    property int cursorX: 0
    property int cursorY: 0

    signal closeClicked()

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    Rectangle {
        x: 0
        y: 0
        width: root.width
        height: 1
        color: Theme.colorRed
    }

    Rectangle {
        x: 0
        y: 0
        width: 1
        height: root.height
        color: Theme.colorRed
    }

    Rectangle {
        x: 0
        y: root.height - 1
        width: root.width
        height: 1
        color: Theme.colorRed
    }

    Rectangle {
        x: root.width - 1
        y: 0
        width: 1
        height: root.height
        color: Theme.colorRed
    }

    RoundedRectangle {
        id: tab
        objectName: "remoteborder.tab"
        width: 80
        height: 20
        x: root.width / 2 - width / 2
        y: 0
        bottomLeftRadius: 6
        bottomRightRadius: 6
        color: Theme.colorRed

        Row {
            id: tabRow
            height: tab.height
            x: tab.width / 2 - width / 2
            y: 0
            spacing: 0

            Label {
                objectName: "remoteborder.code"
                height: tabRow.height
                text: root.code
                textFormat: Text.PlainText
                color: Theme.colorTextPrimary
                verticalAlignment: Text.AlignVCenter
            }

            ImageButton {
                objectName: "remoteborder.close_button"
                size: "xxs"
                type: "clear"
                source: "qrc:/vl4uikit/icons/exit-white.svg"
                y: tabRow.height / 2 - height / 2
                onClicked: root.closeClicked()
            }
        }
    }

    Rectangle {
        objectName: "remoteborder.cursor"
        width: 10
        height: 10
        radius: 5
        x: root.cursorX - 5
        y: root.cursorY - 5
        color: Theme.colorRed
        opacity: 0.5
        visible: root.cursorVisible
    }
}
