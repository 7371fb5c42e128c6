pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic

// The keyboard's small dark list of languages; a tap reports the language's code.
Popup {
    id: root

    required property var model

    signal clicked(string code)

    closePolicy: Popup.CloseOnPressOutsideParent
    dim: false
    modal: false
    padding: 0
    width: DpiSettings.scaling(150)
    height: Math.min(width, languages.height)

    background: Rectangle {
        objectName: "vllanguagepopup.background"
        color: "#353535"
        radius: 8
        layer.enabled: Theme.isEnabledEffects
        layer.effect: VLEffect {
            shadowEnabled: true
            shadowBlur: 0.25
            shadowColor: "#80000000"
        }
    }

    contentItem: Flickable {
        objectName: "vllanguagepopup.list"
        contentHeight: languages.height
        interactive: languages.height > height
        clip: true

        Column {
            id: languages
            width: parent.width

            Repeater {
                model: root.model
                delegate: Label {
                    id: row
                    required property var modelData
                    objectName: "vllanguagepopup.row_" + modelData.code
                    width: languages.width
                    height: DpiSettings.scaling(25)
                    leftPadding: DpiSettings.scaling(8)
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                    text: modelData.title
                    color: rowArea.pressed ? "#4389CB" : "#FFFFFF"
                    MouseArea {
                        id: rowArea
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.clicked(row.modelData.code)
                    }
                }
            }
        }
    }
}
