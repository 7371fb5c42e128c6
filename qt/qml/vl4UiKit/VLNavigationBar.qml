import QtQuick
import QtQuick.Controls.Basic

// A rounded strip of navigation cells (icon over caption) with a fixed profile cell at its right
// end. The bar marks the tapped cell itself and reports every tap through `navigationClicked`.
Rectangle {
    id: root

    property var model
    property alias currentIndex: entries.currentIndex
    required property string firstname
    required property string lastname
    property string avatar: ""

    readonly property real cellWidth: entries.width / (entries.count + 1) - entries.spacing + 1

    signal navigationClicked(int n)

    width: parent ? parent.width : 0
    height: DpiSettings.scaling(60)
    radius: DpiSettings.scaling(8)
    color: Theme.colorBackgroundSecondary

    component Caption: Label {
        property bool selected: false
        height: DpiSettings.scaling(16)
        y: DpiSettings.scaling(34)
        x: (parent ? parent.width : 0) / 2 - width / 2
        font.pixelSize: DpiSettings.fontScaling(12)
        font.bold: false
        color: selected ? Theme.colorBrand : Theme.colorTextSecondary
        verticalAlignment: Text.AlignVCenter
    }

    QtObject {
        id: selection
        // The profile cell is the selected one.
        property bool profileActive: true
    }

    ListView {
        id: entries
        objectName: "vlnavigationbar.entries"
        x: DpiSettings.scaling(4)
        y: DpiSettings.scaling(4)
        width: root.width - DpiSettings.scaling(8)
        height: root.height - DpiSettings.scaling(8)
        orientation: ListView.Horizontal
        interactive: false
        clip: true
        spacing: DpiSettings.scaling(4)
        model: root.model

        delegate: Rectangle {
            id: cell
            required property int index
            required property var modelData
            readonly property bool selected: index === entries.currentIndex && !selection.profileActive
            objectName: "vlnavigationbar.entry_" + index
            width: root.cellWidth
            height: DpiSettings.scaling(52)
            radius: DpiSettings.scaling(8)
            color: selected ? Theme.colorBackgroundPrimary : "transparent"

            Image {
                objectName: "vlnavigationbar.icon"
                width: DpiSettings.scaling(24)
                height: DpiSettings.scaling(24)
                x: cell.width / 2 - width / 2
                y: DpiSettings.scaling(2)
                source: cell.modelData.icon
                sourceSize: Qt.size(width, height)
            }

            Caption {
                objectName: "vlnavigationbar.caption"
                text: cell.modelData.title
                selected: cell.selected
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    selection.profileActive = false;
                    entries.currentIndex = cell.index;
                    root.navigationClicked(cell.index);
                }
            }
        }
    }

    Rectangle {
        id: profile
        objectName: "vlnavigationbar.profile"
        width: root.cellWidth
        height: DpiSettings.scaling(52)
        x: root.width - width - DpiSettings.scaling(8)
        y: root.height / 2 - height / 2
        radius: DpiSettings.scaling(8)
        color: selection.profileActive ? Theme.colorBackgroundPrimary : "transparent"

        Loader {
            objectName: "vlnavigationbar.avatar"
            width: DpiSettings.scaling(24)
            height: DpiSettings.scaling(24)
            x: profile.width / 2 - width / 2
            y: DpiSettings.scaling(2)
            sourceComponent: root.avatar !== "" ? photoComponent : initialsComponent
        }

        Caption {
            objectName: "vlnavigationbar.profile_caption"
            text: qsTr("Профиль")
            selected: selection.profileActive
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                entries.currentIndex = -1;
                selection.profileActive = true;
                // The profile is reported as cell 3 however many entries the bar holds.
                root.navigationClicked(3);
            }
        }
    }

    Component {
        id: photoComponent
        Image {
            objectName: "vlnavigationbar.photo"
            source: root.avatar
            sourceSize: Qt.size(width, height)
            fillMode: Image.PreserveAspectCrop
            layer.enabled: Theme.isEnabledEffects
            layer.effect: VLEffect {
                maskEnabled: true
                maskSource: Rectangle {
                    width: DpiSettings.scaling(24)
                    height: DpiSettings.scaling(24)
                    radius: width / 2
                    visible: false
                }
            }
        }
    }

    Component {
        id: initialsComponent
        WaiterAvatar {
            objectName: "vlnavigationbar.initials"
            firstname: root.firstname
            lastname: root.lastname
            fontSize: DpiSettings.scaling(12)
        }
    }
}
