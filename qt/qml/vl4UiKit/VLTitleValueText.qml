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

    spacing: DpiSettings.scaling(4)

    Label {
        objectName: "title"
        text: qsTr("%1:").arg(root.title)
        color: Theme.colorTextSecondary
        font.pixelSize: root.titlePixelSize
        font.weight: root.titleWeight
    }

    Label {
        objectName: "value"
        text: root.value
        color: Theme.colorTextPrimary
        font.pixelSize: root.valuePixelSize
        font.weight: root.valueWeight
    }
}
