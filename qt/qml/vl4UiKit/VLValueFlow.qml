import QtQuick
import QtQuick.Controls.Basic

// A title followed by comma-separated values that wrap over as many lines as they need.
Flow {
    id: root

    property var model
    property string title: ""
    readonly property alias count: values.count

    spacing: DpiSettings.scaling(2)
    width: parent ? parent.width : 0

    Label {
        objectName: "title"
        text: root.title
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(16)
        font.weight: Font.Medium
    }

    Repeater {
        id: values
        model: root.model

        Label {
            required property int index
            required property var modelData
            text: String(modelData) + (index < values.count - 1 ? "," : "")
            color: Theme.colorTextSecondary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.weight: Font.Medium
        }
    }
}
