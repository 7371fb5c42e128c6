pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic

// Equal-width tabs for a narrow window, with a highlight sliding under the
// current tab.
ToolBar {
    id: root

    property color backgroundColor: Theme.colorBackgroundBasic
    property alias currentIndex: tabList.currentIndex
    readonly property real effectiveWidth: toolbarWidth > 0 ? toolbarWidth : width
    property int fontPixelSize: DpiSettings.fontScaling(16)
    property int fontWeight: Font.DemiBold
    property var model: [qsTr("left"), qsTr("right")]
    readonly property int tabCount: {
        if (!model)
            return 1
        if (model.length !== undefined)
            return Math.max(1, model.length)
        if (model.count !== undefined)
            return Math.max(1, model.count)
        return 1
    }
    readonly property real tabWidth: effectiveWidth / tabCount
    property double toolbarWidth: -1

    signal clicked(int index)

    height: DpiSettings.scaling(40)
    opacity: enabled ? 1 : 0.5
    padding: 0

    background: Rectangle {
        color: root.backgroundColor
        radius: DpiSettings.scaling(12)

        Rectangle {
            objectName: "toolbar.highlight"
            height: parent.height
            radius: DpiSettings.scaling(12)
            color: Theme.colorBrand
            width: root.currentIndex >= 0 ? root.tabWidth : 0
            x: Math.max(0, root.currentIndex) * root.tabWidth
            Behavior on width {
                NumberAnimation { duration: 150 }
            }
            Behavior on x {
                NumberAnimation { duration: 150 }
            }
        }
    }

    contentItem: ListView {
        id: tabList
        orientation: ListView.Horizontal
        clip: true
        interactive: false
        model: root.model
        implicitHeight: DpiSettings.scaling(40)

        delegate: ToolButton {
            id: tab
            required property int index
            required property var modelData
            readonly property bool isCurrent: ListView.isCurrentItem
            objectName: "toolbar.tab_" + index
            width: root.tabWidth
            implicitWidth: width
            implicitHeight: DpiSettings.scaling(40)
            background: Item {}
            contentItem: Item {
                Label {
                    anchors.centerIn: parent
                    height: DpiSettings.scaling(20)
                    text: String(tab.modelData)
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: root.fontPixelSize
                    font.weight: root.fontWeight
                    color: Theme.isDark ? Theme.colorTextPrimary
                                        : tab.isCurrent ? Theme.colorTextButton : Theme.colorTextDark
                }
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    tabList.currentIndex = tab.index
                    root.clicked(root.currentIndex)
                }
            }
        }
    }
}
