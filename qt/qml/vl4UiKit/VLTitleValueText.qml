import QtQuick
import QtQuick.Controls.Basic

// A caption with a colon and its value on the line below.
Column {
    id: root

    required property string title
    required property string value
    property int titlePixelSize: DpiSettings.fontScaling(14)
    property int titleWeight: Font.Normal
    property int valuePixelSize: DpiSettings.fontScaling(16)
    property int valueWeight: Font.Medium
    // Text.NoWrap keeps each line as wide as its text. Any other mode makes both lines as wide as
    // the component within its padding and breaks them there, for a place too narrow for the whole
    // caption or value.
    property int wrapMode: Text.NoWrap

    spacing: DpiSettings.scaling(4)

    Label {
        objectName: "title"
        width: root.wrapMode === Text.NoWrap ? implicitWidth : root.width - root.leftPadding - root.rightPadding
        wrapMode: root.wrapMode
        text: qsTr("%1:").arg(root.title)
        color: Theme.colorTextSecondary
        font.pixelSize: root.titlePixelSize
        font.weight: root.titleWeight
    }

    Label {
        objectName: "value"
        width: root.wrapMode === Text.NoWrap ? implicitWidth : root.width - root.leftPadding - root.rightPadding
        wrapMode: root.wrapMode
        text: root.value
        color: Theme.colorTextPrimary
        font.pixelSize: root.valuePixelSize
        font.weight: root.valueWeight
    }
}
