import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T

// Drop-down menu: tappable rows with an icon tile, a bold title and a counter dot, under an
// optional header. A tap reports the row's type; the host closes the menu and acts on it.
Popup {
    id: root

    property color backgroundColor: Theme.colorBackgroundAdditive
    property color fieldColor: Theme.colorBackgroundPrimary
    property Component header: null
    property color iconColor: Theme.colorBackgroundBasic
    property var model: []
    property int selected: -1

    signal clicked(string type)

    function next() {
        if (!opened)
            return;
        const count = model ? model.length : 0;
        if (!(count > 0))
            return;
        selected = (selected + 1) % count;
    }

    function keyEnterPressed() {
        if (!opened || selected < 0 || !model || selected >= model.length)
            return;
        clicked(model[selected].type);
    }

    closePolicy: Popup.CloseOnPressOutsideParent
    dim: true
    padding: 0
    topPadding: 0
    bottomPadding: 0
    margins: DpiSettings.scaling(8)
    width: DpiSettings.scaling(336)
    height: content.height + DpiSettings.scaling(24)
    x: parent ? parent.width / 2 - width / 2 : 0

    onClosed: selected = -1
    // A row shown or hidden while the menu is closed is not laid out until the column is told to:
    // rows would open stacked on one another.
    onAboutToShow: content.forceLayout()

    T.Overlay.modeless: Rectangle {
        color: "#80000000"
    }

    background: Rectangle {
        color: root.backgroundColor
        radius: DpiSettings.scaling(12)
    }

    contentItem: Item {
        Column {
            id: content
            x: DpiSettings.scaling(16)
            y: DpiSettings.scaling(12)

            Item {
                id: headerArea
                objectName: "headerArea"
                width: DpiSettings.scaling(304)
                height: root.header !== null && headerLoader.item && headerLoader.item.visible
                        ? headerLoader.item.height + DpiSettings.scaling(8) : 0

                Loader {
                    id: headerLoader
                    width: parent.width
                    sourceComponent: root.header
                }
            }

            Repeater {
                objectName: "repeater"
                model: root.model

                Rectangle {
                    id: row

                    required property int index
                    required property var modelData
                    readonly property bool highlighted: index === root.selected || rowArea.containsPress

                    visible: modelData.visible !== false
                    // A title longer than the row widens it, up to 8 short of the menu's right edge.
                    width: Math.max(DpiSettings.scaling(312), Math.min(title.width + DpiSettings.scaling(12 + 32 + 16 + 12),
                                                                       root.width - DpiSettings.scaling(16 + 8)))
                    // A title too long even for the widest row takes further lines, and the row
                    // grows with it.
                    height: Math.max(DpiSettings.scaling(56), title.height + DpiSettings.scaling(24))
                    radius: DpiSettings.scaling(8)
                    color: highlighted ? root.fieldColor : "transparent"

                    Row {
                        x: DpiSettings.scaling(12)
                        y: DpiSettings.scaling(12)
                        height: DpiSettings.scaling(32)
                        spacing: DpiSettings.scaling(16)

                        Rectangle {
                            objectName: "tile"
                            width: DpiSettings.scaling(32)
                            height: DpiSettings.scaling(32)
                            radius: DpiSettings.scaling(6)
                            color: row.highlighted ? Theme.colorBrand : root.iconColor

                            Image {
                                id: rowIcon
                                anchors.centerIn: parent
                                source: row.modelData.icon || ""

                                VLNotifyDot {
                                    objectName: "dot"
                                    type: "dot"
                                    points: row.modelData.points || 0
                                    x: rowIcon.width - width / 2
                                    y: DpiSettings.scaling(2)
                                }
                            }
                        }

                        // The title takes its own width, rounded up to whole pixels (an exact one
                        // can come out a hair short and break the line), up to the margin of 16 the
                        // menu keeps at its left.
                        Label {
                            id: title
                            objectName: "title"
                            width: Math.min(Math.ceil(implicitWidth),
                                            root.width - DpiSettings.scaling(16 + 12 + 32 + 16 + 16))
                            height: Math.max(DpiSettings.scaling(32), implicitHeight)
                            wrapMode: Text.Wrap
                            text: row.modelData.text || ""
                            color: Theme.colorTextPrimary
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: DpiSettings.fontScaling(16)
                            font.bold: true
                        }
                    }

                    MouseArea {
                        id: rowArea
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.clicked(row.modelData.type)
                    }
                }
            }
        }
    }
}
