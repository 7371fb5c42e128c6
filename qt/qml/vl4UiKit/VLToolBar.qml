import QtQuick
import QtQuick.Controls.Basic

// Segmented switch: items side by side on a rounded bar, the selected one underlaid with a
// highlight that slides to the item tapped. An item may carry a counter pill.
ToolBar {
    id: root

    property color backgroundColor: Theme.colorBackgroundBasic
    property alias currentIndex: list.currentIndex
    property bool fitToContent: false
    property int fontPixelSize: DpiSettings.fontScaling(16)
    property int fontWeight: Font.DemiBold
    property int itemPadding: DpiSettings.scaling(24)
    property var model: [qsTr("left"), qsTr("right")]
    property real toolbarWidth: -1

    signal clicked(int index)

    height: DpiSettings.scaling(40)
    implicitWidth: fitToContent ? list.contentWidth : 0
    opacity: enabled ? 1 : 0.5
    padding: 0

    background: Rectangle {
        objectName: "bar"
        radius: DpiSettings.scaling(12)
        color: root.backgroundColor

        Rectangle {
            id: highlight
            objectName: "highlight"
            height: root.height
            radius: DpiSettings.scaling(12)
            color: Theme.colorBrand
            x: list.currentItem ? list.currentItem.x : 0
            width: list.currentItem ? list.currentItem.implicitWidth : 0

            Behavior on x {
                NumberAnimation {
                    duration: 150
                }
            }
            Behavior on width {
                NumberAnimation {
                    duration: 150
                }
            }
        }
    }

    contentItem: ListView {
        id: list
        objectName: "list"
        orientation: ListView.Horizontal
        spacing: 0
        clip: true
        interactive: false
        keyNavigationEnabled: false
        highlightFollowsCurrentItem: false
        model: root.model

        delegate: ToolButton {
            id: item

            required property int index
            required property var modelData
            readonly property bool isObject: modelData !== null && typeof modelData === "object"
            readonly property bool hasCounter: isObject && modelData.number !== undefined

            objectName: "item" + index
            height: DpiSettings.scaling(40)
            implicitWidth: root.fitToContent ? content.implicitWidth + 2 * root.itemPadding
                                             : root.width / (root.model ? root.model.length : 1)
            width: implicitWidth
            background: Item {}
            contentItem: Item {
                Row {
                    id: content
                    anchors.centerIn: parent
                    spacing: DpiSettings.scaling(8)

                    Label {
                        objectName: "name"
                        height: DpiSettings.scaling(20)
                        text: item.isObject ? item.modelData.name : item.modelData
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: Theme.colorTextPrimary
                        font.pixelSize: root.fontPixelSize
                        font.weight: root.fontWeight
                    }

                    Rectangle {
                        objectName: "counter"
                        visible: item.hasCounter
                        height: DpiSettings.scaling(20)
                        radius: height / 2
                        width: Math.max(DpiSettings.scaling(20), counterText.implicitWidth + DpiSettings.scaling(8))
                        color: Theme.colorBackgroundLight

                        Label {
                            id: counterText
                            anchors.centerIn: parent
                            text: item.hasCounter ? String(item.modelData.number) : ""
                            color: Theme.colorTextPrimary
                            font.pixelSize: DpiSettings.fontScaling(12)
                        }
                    }
                }
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    list.currentIndex = item.index;
                    root.clicked(list.currentIndex);
                }
            }
        }
    }
}
