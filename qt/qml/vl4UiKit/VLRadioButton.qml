import QtQuick
import QtQuick.Controls.Basic

// Radio button that never switches itself: a tap only emits clicked(), and the user sets
// `checked`. The mark stands at the right, or at the left with `mirror`.
RadioButton {
    id: root

    property color checkedColor: Theme.colorGreen
    property color uncheckedColor: Theme.colorStrokeLight
    property color textColor: Theme.colorTextPrimary
    property bool mirror: false
    property alias type: schemes.state

    spacing: 0
    // As wide as its caption and mark need, at any font size. The caption's width is rounded up to
    // whole pixels: taken back from the button's width, an exact one can come out a hair short of
    // the caption, which then breaks inside its word ("мужско / й").
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            Math.ceil(contentItem.implicitWidth) + leftPadding + rightPadding,
                            implicitIndicatorWidth + leftPadding + rightPadding)

    indicator: Rectangle {
        id: mark
        objectName: "mark"
        implicitWidth: DpiSettings.scaling(24)
        implicitHeight: DpiSettings.scaling(24)
        x: root.mirror ? 0 : root.width - width
        y: root.height / 2 - height / 2
        radius: implicitHeight / 2
        color: "transparent"
        border.color: root.checked ? root.checkedColor : root.uncheckedColor

        Rectangle {
            objectName: "dot"
            width: DpiSettings.scaling(12)
            height: DpiSettings.scaling(12)
            radius: DpiSettings.scaling(6)
            x: (mark.width - width) / 2
            y: (mark.height - height) / 2
            color: root.checkedColor
            visible: root.checked
        }
    }

    contentItem: Label {
        objectName: "label"
        text: root.text
        font: root.font
        color: root.textColor
        // Where a view makes the button narrower than its caption, the caption takes further lines.
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        leftPadding: root.mirror ? root.indicator.width + root.spacing : 0
        rightPadding: root.mirror ? 0 : root.indicator.width + root.spacing
    }

    MouseArea {
        objectName: "tapArea"
        x: 0
        y: 0
        width: root.width
        height: root.height
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }

    StateGroup {
        id: schemes
        state: "secondary"
        states: [
            State {
                name: "primary"
                PropertyChanges {
                    target: root
                    checkedColor: Theme.colorBrand
                    uncheckedColor: Theme.colorStrokeLight
                }
            },
            State {
                name: "secondary"
                PropertyChanges {
                    target: root
                    checkedColor: Theme.colorGreen
                    uncheckedColor: Theme.colorStrokeLight
                }
            }
        ]
    }
}
