import QtQuick
import QtQuick.Controls.Basic

// On/off switch: a pill track with a sliding knob and an optional label after it. Toggling is
// the base switch's own.
Switch {
    id: root

    property int wrapMode: Text.NoWrap

    indicator: Rectangle {
        id: track
        objectName: "track"
        width: DpiSettings.scaling(44)
        height: DpiSettings.scaling(24)
        radius: DpiSettings.scaling(12)
        x: root.leftPadding
        y: (root.height - height) / 2
        color: !root.enabled ? Theme.colorTextDisable
                             : (root.checked ? Theme.colorGreen : Theme.colorIconSecondary)

        Rectangle {
            objectName: "knob"
            width: DpiSettings.scaling(20)
            height: DpiSettings.scaling(20)
            radius: DpiSettings.scaling(10)
            x: root.checked ? track.width - width - 2 : 2
            y: (track.height - height) / 2
            color: root.enabled ? Theme.colorIconButton : Theme.colorBackgroundLight

            Behavior on x {
                NumberAnimation {
                    duration: 100
                }
            }
        }
    }

    contentItem: Label {
        objectName: "label"
        text: root.text
        font: root.font
        color: Theme.colorTextPrimary
        verticalAlignment: Text.AlignVCenter
        wrapMode: root.wrapMode
        leftPadding: track.width + DpiSettings.scaling(12)
    }
}
