pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit

// The choice of an order's new status. Taps only move the highlight; "Применить" reports the
// chosen key once, and only when it differs from the status the order had when opened.
Dialog {
    id: root

    property var backgroundItem: ApplicationWindow.contentItem
    property string currentStatus: ""
    property var model: []
    property string shooseStatus: ""

    signal changeStatus(string nameRole)

    parent: Overlay.overlay
    modal: true
    dim: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    width: Math.min(DpiSettings.scaling(344), (parent ? parent.width : 0) - DpiSettings.scaling(16))
    height: DpiSettings.scaling(354)
    x: ((parent ? parent.width : 0) - width) / 2
    y: ((parent ? parent.height : 0) - height) / 2
    background: Item {}

    Overlay.modal: Rectangle {
        color: "#AA000000"
        DialogBlur {
            source: root.backgroundItem
        }
    }

    contentItem: Item {
        width: root.width
        height: root.height

        Rectangle {
            id: card
            width: parent.width
            height: parent.height - footer.height
            color: Theme.colorBackgroundPrimary
            radius: DpiSettings.scaling(12)

            Column {
                id: inner
                x: DpiSettings.scaling(16)
                y: DpiSettings.scaling(32)
                width: card.width - DpiSettings.scaling(32)
                height: card.height - DpiSettings.scaling(32)
                spacing: DpiSettings.scaling(20)

                Label {
                    id: title
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: qsTr("Выберите статус заказа")
                    color: Theme.colorTextSecondary
                    font.pixelSize: DpiSettings.fontScaling(14)
                    font.weight: Font.Bold
                }

                ListView {
                    id: list
                    objectName: "choosestatus.list"
                    width: parent.width
                    height: Math.max(0, inner.height - title.height - inner.spacing)
                    bottomMargin: DpiSettings.scaling(12)
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: contentHeight > height
                    model: root.model

                    ScrollBar.vertical: ScrollBar {
                        objectName: "choosestatus.scrollbar"
                        width: DpiSettings.scaling(8)
                        policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                    }

                    delegate: Item {
                        id: option
                        required property int index
                        required property var colorRole
                        required property string nameRole
                        required property string textRole

                        objectName: "choosestatus.option_" + option.nameRole
                        width: list.width
                        height: DpiSettings.scaling(54)

                        Row {
                            x: DpiSettings.scaling(12)
                            height: DpiSettings.scaling(42)
                            spacing: DpiSettings.scaling(12)

                            Rectangle {
                                objectName: "choosestatus.dot"
                                anchors.verticalCenter: parent.verticalCenter
                                width: DpiSettings.scaling(8)
                                height: DpiSettings.scaling(8)
                                radius: width / 2
                                color: option.colorRole ? option.colorRole : "transparent"
                                visible: !Qt.colorEqual(color, "transparent")
                            }

                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: option.textRole
                                textFormat: Text.PlainText
                                color: Theme.colorTextPrimary
                                font.pixelSize: DpiSettings.fontScaling(14)
                                font.weight: Font.DemiBold
                            }
                        }

                        Rectangle {
                            objectName: "choosestatus.highlight"
                            width: parent.width
                            height: DpiSettings.scaling(42)
                            radius: DpiSettings.scaling(8)
                            color: Theme.colorSelected
                            visible: option.nameRole === root.shooseStatus
                        }

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.shooseStatus = option.nameRole
                        }
                    }
                }
            }
        }

        DialogFooter {
            id: footer
            y: parent.height - height
            acceptText: qsTr("Применить")
            onAccepted: {
                if (root.shooseStatus !== root.currentStatus)
                    root.changeStatus(root.shooseStatus)
                root.close()
            }
            onRejected: root.close()
        }
    }
}
