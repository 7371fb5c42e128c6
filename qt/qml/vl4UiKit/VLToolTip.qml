import QtQuick
import QtQuick.Controls.Basic

// Tool tip with two looks: "hint", a bubble of wrapped text with one square corner, and
// "hotkey", a small grey chip naming a hot key.
ToolTip {
    id: root

    property alias type: looks.state

    clip: false
    padding: 0
    implicitWidth: DpiSettings.scaling(280)
    implicitHeight: label.height

    background: RoundedRectangle {
        id: shape
        objectName: "shape"
        color: Theme.colorBackgroundFieldComment
        borderColor: Theme.colorBrand
        borderWidth: 1
        topLeftRadius: 0
        topRightRadius: DpiSettings.scaling(12)
        bottomRightRadius: DpiSettings.scaling(12)
        bottomLeftRadius: DpiSettings.scaling(12)
    }

    contentItem: Item {
        Label {
            id: label
            objectName: "label"
            text: root.text
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(14)
            padding: DpiSettings.scaling(12)
            width: DpiSettings.scaling(280)
            wrapMode: Text.Wrap
        }
    }

    StateGroup {
        id: looks
        state: "hint"
        states: [
            State {
                name: "hint"
            },
            State {
                name: "hotkey"
                PropertyChanges {
                    target: root
                    implicitWidth: DpiSettings.scaling(24)
                    implicitHeight: DpiSettings.scaling(24)
                    closePolicy: Popup.NoAutoClose
                }
                PropertyChanges {
                    target: shape
                    borderWidth: 0
                    topLeftRadius: DpiSettings.scaling(4)
                    topRightRadius: DpiSettings.scaling(4)
                    bottomRightRadius: DpiSettings.scaling(4)
                    bottomLeftRadius: DpiSettings.scaling(4)
                    color: Theme.colorIconSubsidiary
                }
                PropertyChanges {
                    target: label
                    color: Theme.colorTextButton
                    font.pixelSize: DpiSettings.fontScaling(12)
                    font.bold: true
                    width: root.width
                    height: root.height
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    padding: 0
                    wrapMode: Text.NoWrap
                }
            }
        ]
    }
}
