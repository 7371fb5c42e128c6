pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// The reason for removing items that are already in work. An action waits for the answer, so the
// dialog is left only by a reason, its close icon or Escape, and it never closes itself on a
// reason: the action does.
Dialog {
    id: root

    property var backgroundItem: ApplicationWindow.contentItem
    property var model: []

    signal causeClicked(string reasonUuid)

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    topPadding: DpiSettings.scaling(24)
    bottomPadding: DpiSettings.scaling(24)
    leftPadding: DpiSettings.scaling(20)
    rightPadding: DpiSettings.scaling(20)
    width: Math.min(DpiSettings.scaling(352), parent ? parent.width : 0)
    height: content.height + DpiSettings.scaling(48)
    x: ((parent ? parent.width : 0) - width) / 2
    y: ((parent ? parent.height : 0) - height) / 2
    header: Item {}

    Overlay.modal: Rectangle {
        color: "#AA000000"
        DialogBlur {
            source: root.backgroundItem
        }
    }

    background: Rectangle {
        color: Theme.colorBackgroundPrimary
        radius: DpiSettings.scaling(12)
    }

    contentItem: Item {
        // In the card's top right corner, over the padding.
        Image {
            objectName: "cause_dialog.close"
            x: parent.width + root.rightPadding - width - DpiSettings.scaling(12)
            y: DpiSettings.scaling(12) - root.topPadding
            width: DpiSettings.scaling(24)
            height: DpiSettings.scaling(24)
            sourceSize: Qt.size(width, height)
            source: "qrc:/icons/exit-white.svg"

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.reject()
            }
        }

        Column {
            id: content
            width: parent.width
            spacing: DpiSettings.scaling(16)

            // One line of scaled 24; large fonts on a narrow window wrap it rather than spill out.
            Label {
                width: parent.width
                height: Math.max(DpiSettings.scaling(24), implicitHeight)
                wrapMode: Text.WordWrap
                text: qsTr("Выберите причину удаления")
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(18)
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            Item {
                width: parent.width
                height: 1
                visible: reasonButtons.count > 0
            }

            Repeater {
                id: reasonButtons
                objectName: "cause_dialog.reasons"
                model: root.model
                delegate: CauseDelegate {
                    id: reason
                    width: content.width
                    onClicked: root.causeClicked(reason.uuidRole)
                }
            }
        }
    }
}
