import QtQuick
import QtQuick.Controls.Basic

// The language choice card: a tap picks a language into `action`, "Сохранить" hands it to the
// host. Storing and applying the language are the host's.
Rectangle {
    id: root

    property string action: ""
    property var model: []

    signal backClicked()
    signal languageSelected(string language)

    color: Theme.colorBackgroundPrimary
    radius: DpiSettings.scaling(12)

    Row {
        x: DpiSettings.scaling(24)
        y: DpiSettings.scaling(24)
        height: DpiSettings.scaling(48)
        spacing: DpiSettings.scaling(12)

        ImageButton {
            objectName: "languageselect.back_button"
            anchors.verticalCenter: parent.verticalCenter
            size: "xs"
            source: Theme.isDark ? "qrc:/vl4uikit/icons/arrow-back-white.svg"
                                 : "qrc:/vl4uikit/icons/arrow-back-gray.svg"
            onClicked: root.backClicked()
        }

        Label {
            anchors.verticalCenter: parent.verticalCenter
            height: DpiSettings.scaling(32)
            text: qsTr("Выбор языка")
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.bold: true
            verticalAlignment: Text.AlignVCenter
        }
    }

    ListView {
        id: list
        objectName: "languageselect.list"
        x: DpiSettings.scaling(24)
        y: DpiSettings.scaling(92)
        width: root.width - DpiSettings.scaling(48)
        height: DpiSettings.scaling(460)
        clip: true
        interactive: contentHeight > height
        currentIndex: -1
        model: root.model
        delegate: Item {
            id: row
            required property var modelData
            width: list.width
            height: DpiSettings.scaling(40)

            VLRadioButton {
                objectName: "languageselect.option_" + row.modelData.action
                x: DpiSettings.scaling(12)
                width: row.width - DpiSettings.scaling(24)
                height: DpiSettings.scaling(40)
                padding: 0
                text: row.modelData.name
                font.pixelSize: DpiSettings.fontScaling(16)
                font.weight: Font.Normal
                checked: row.modelData.action === root.action
                onClicked: root.action = row.modelData.action
            }

            VLDivider {
                y: row.height - 1
                width: row.width
                height: 1
            }
        }
    }

    TextButton {
        objectName: "languageselect.save_button"
        x: DpiSettings.scaling(24)
        y: root.height - height - DpiSettings.scaling(24)
        width: root.width - DpiSettings.scaling(48)
        size: "l"
        type: "secondary"
        text: qsTr("Сохранить")
        onClicked: root.languageSelected(root.action)
    }
}
