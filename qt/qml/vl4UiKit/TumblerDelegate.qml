import QtQuick
import QtQuick.Controls

// One number of a tumbler column, two digits, bright on the current row.
Label {
    id: root

    required property int currentIndex
    required property int index

    signal clicked()
    signal pressed()

    width: DpiSettings.scaling(36)
    height: DpiSettings.scaling(36)
    text: index < 10 ? "0%1".arg(index) : String(index)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    font.pixelSize: DpiSettings.fontScaling(24)
    color: currentIndex === index ? Theme.colorTextPrimary : Theme.colorTextDisable

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
        onPressed: root.pressed()
    }
}
