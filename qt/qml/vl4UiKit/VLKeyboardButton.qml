import QtQuick
import QtQuick.Controls.Basic

// One key of the on-screen keyboard and numpad: it acts the moment it is touched.
Rectangle {
    id: root

    property color backgroundColor
    property string icon: ""
    property string text: ""
    property alias type: kinds.state

    signal clicked()
    signal doubleClicked()
    signal pressAndHold()
    signal released()

    color: area.pressed && area.containsMouse ? Theme.colorBrand : backgroundColor
    radius: DpiSettings.scaling(8)
    height: DpiSettings.scaling(55)
    width: DpiSettings.scaling(25)

    StateGroup {
        id: kinds
        state: "second"
        states: [
            State {
                name: "primary"
                PropertyChanges { target: root; backgroundColor: Theme.colorBrand }
            },
            State {
                name: "second"
                PropertyChanges { target: root; backgroundColor: Theme.colorBackgroundAdditive }
            }
        ]
    }

    Label {
        objectName: "vlkeyboardbutton.text"
        anchors.fill: parent
        text: root.text
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(20)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        visible: root.text !== ""
    }

    Image {
        objectName: "vlkeyboardbutton.icon"
        anchors.centerIn: parent
        width: DpiSettings.scaling(24)
        height: DpiSettings.scaling(24)
        sourceSize: Qt.size(width, height)
        source: root.icon
        visible: root.icon !== ""
    }

    MouseArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onPressed: root.clicked()
        onDoubleClicked: root.doubleClicked()
        onPressAndHold: root.pressAndHold()
        onReleased: root.released()
    }
}
