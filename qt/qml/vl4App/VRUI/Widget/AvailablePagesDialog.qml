pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// The pages drawer: slides in from the left with the top-level pages, the current one marked,
// the signed-in user with "Выйти", and the support phone and version at its foot. It leaves
// navigating to its creator: a choice only emits moveToPage, "Выйти" only logOutClicked.
Drawer {
    id: root

    property var availablePagesModel: []
    property var backgroundItem: ApplicationWindow.contentItem
    required property var currentPage
    required property string firstname
    required property string lastname
    required property string supportPhone
    required property string versioName

    signal logOutClicked()
    signal moveToPage(var page)

    edge: Qt.LeftEdge
    width: DpiSettings.scaling(300)
    height: parent ? parent.height : 0
    padding: 0
    topPadding: 0
    bottomPadding: 0
    leftPadding: 0
    rightPadding: 0
    modal: true
    dim: true
    // Opened and closed only by code, its close button, a press beside it or Escape: no edge
    // opens it, and presses on the panel are kept from becoming a swipe that closes it.
    dragMargin: 0
    background: Item {}

    Overlay.modal: Rectangle {
        color: "#AA000000"
        DialogBlur {
            source: root.backgroundItem
        }
    }

    contentItem: Rectangle {
        id: panel
        color: Theme.colorBackgroundPrimary
        // Large fonts on a small scale never spill over the dimmed page.
        clip: true

        MouseArea {
            objectName: "drawer.swipe_guard"
            anchors.fill: parent
            preventStealing: true
        }

        Column {
            id: top
            x: DpiSettings.scaling(12)
            y: DpiSettings.scaling(24)
            width: panel.width - DpiSettings.scaling(24)

            HeaderWidget {
                width: top.width
                isFilled: false
                isLogo: true
                isNeonDesign: UiSettings.neonDesign
                titleText: qsTr("Меню")
                imageSorce: Theme.isDark ? "qrc:/icons/close-white.svg" : "qrc:/icons/close-dark.svg"
                onClicked: root.close()
            }

            Repeater {
                objectName: "drawer.pages"
                model: root.availablePagesModel
                delegate: Column {
                    id: entry
                    required property var modelData
                    width: top.width

                    TextButton {
                        objectName: "drawer.page_" + entry.modelData.type
                        size: "m"
                        text: entry.modelData.text
                        type: entry.modelData.type === root.currentPage ? "clear" : "clear-white"
                        onClicked: {
                            if (entry.modelData.type !== root.currentPage)
                                root.moveToPage(entry.modelData.page)
                        }
                    }

                    VLDivider {
                        width: entry.width
                        height: 1
                    }
                }
            }
        }

        Column {
            objectName: "drawer.user"
            x: DpiSettings.scaling(12)
            y: footer.y - DpiSettings.scaling(24) - height
            width: panel.width - DpiSettings.scaling(24)
            spacing: DpiSettings.scaling(4)

            Label {
                text: qsTr("Пользователь")
                color: Theme.colorTextSecondary
                font.pixelSize: DpiSettings.fontScaling(14)
                font.weight: Font.Normal
            }

            Label {
                objectName: "drawer.username"
                width: DpiSettings.scaling(162)
                text: root.firstname + " " + root.lastname
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(14)
                font.weight: Font.DemiBold
            }

            TextButton {
                objectName: "drawer.logout_button"
                size: "xs"
                type: "attention"
                text: qsTr("Выйти")
                onClicked: root.logOutClicked()
            }
        }

        FooterInfo {
            id: footer
            width: panel.width
            y: panel.height - height
            radius: 0
            supportPhone: root.supportPhone
            versioName: root.versioName
        }
    }
}
