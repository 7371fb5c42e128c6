import QtQuick
import QtQuick.Controls.Basic

// The page on which one device's settings are edited. Every edit goes straight into the model's
// row and the chosen tab's level into the model; saving and closing are the host's.
Item {
    id: root

    property var model
    property alias title: titleLabel.text
    property bool visibleTestButton: true
    property Component cameraPicker: null

    signal backClicked()
    signal saveClicked(bool needCheck)

    visible: false

    // Leaving the page brings the first tab back; the model keeps the level last written.
    StackView.onDeactivated: tabBar.currentIndex = 0

    Rectangle {
        id: card
        width: root.width
        height: root.height - DpiSettings.scaling(104)
        color: Theme.colorBackgroundBasic
        radius: DpiSettings.scaling(12)

        Row {
            id: headerRow
            x: DpiSettings.scaling(24)
            y: DpiSettings.scaling(24)
            spacing: DpiSettings.scaling(12)

            ImageButton {
                id: backButton
                objectName: "devicesettings.back_button"
                size: "xs"
                enabledColor: Theme.colorBackgroundPrimary
                pressedColor: Theme.colorBackgroundPrimary
                source: Theme.isDark ? "qrc:/vl4uikit/icons/arrow-back-white.svg"
                                     : "qrc:/vl4uikit/icons/arrow-back-gray.svg"
                onClicked: root.backClicked()
            }

            Label {
                id: titleLabel
                objectName: "devicesettings.view_title"
                height: backButton.height
                text: qsTr("Редактирование устройства")
                textFormat: Text.PlainText
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(16)
                font.weight: Font.DemiBold
                verticalAlignment: Text.AlignVCenter
            }
        }

        Flickable {
            id: area
            objectName: "devicesettings.area"
            x: DpiSettings.scaling(24)
            y: DpiSettings.scaling(80)
            // Inset on both sides, so the editors end inside the card.
            width: card.width - 2 * x
            height: card.height - y
            leftMargin: DpiSettings.scaling(8)
            rightMargin: DpiSettings.scaling(8)
            bottomMargin: DpiSettings.scaling(16)
            clip: true
            // The side margins lie inside the area: the form is narrower by both, so its right edge
            // keeps the same inset as its left instead of running past the clip.
            contentWidth: width - leftMargin - rightMargin
            contentHeight: form.height
            flickableDirection: Flickable.VerticalFlick
            interactive: contentHeight > height

            Column {
                id: form
                width: area.contentWidth
                spacing: DpiSettings.scaling(16)

                TabBar {
                    id: tabBar
                    objectName: "devicesettings.tabs"
                    spacing: DpiSettings.scaling(16)
                    background: null

                    Repeater {
                        model: [qsTr("Базовые"), qsTr("Расширенные"), qsTr("Экспертные")]

                        VLTabButton {
                            required property string modelData
                            required property int index
                            objectName: "devicesettings.tab_" + index
                            text: modelData
                            isCurrent: tabBar.currentIndex === index
                            onClicked: root.model.minUsefulLevel = index
                        }
                    }
                }

                Repeater {
                    model: root.model

                    DeviceSettingsDelegate {
                        id: field
                        required property var model
                        required property string comment
                        required property string dataType
                        required property string errorText
                        required property int level
                        required property string name
                        required property var options
                        required property var value
                        required property string widgetType

                        width: form.width
                        title: name
                        body: value
                        fieldType: dataType
                        fieldOptions: options
                        componentType: widgetType
                        description: comment
                        error: errorText
                        titleLevel: level
                        additionalData: model.additionalData
                        isLoading: model.isLoading === true
                        isRequired: model.isRequired === true
                        isTitle: model.isTitle === true
                        onlyVariants: model.onlyVariants === true
                        cameraPicker: root.cameraPicker
                        onBodyInputed: value => field.model.value = value
                    }
                }
            }
        }
    }

    Footer {
        width: root.width
        height: DpiSettings.scaling(104)
        anchors.bottom: root.bottom
        color: Theme.colorBackgroundBasic

        Row {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: DpiSettings.scaling(20)
            spacing: DpiSettings.scaling(16)

            TextButton {
                objectName: "devicesettings.save_check_button"
                size: "l"
                type: "primary"
                text: qsTr("Сохранить и проверить")
                visible: root.visibleTestButton
                onClicked: root.saveClicked(true)
            }

            TextButton {
                objectName: "settingspage.button_save"
                size: "l"
                type: "secondary"
                text: qsTr("Сохранить")
                onClicked: root.saveClicked(false)
            }
        }
    }
}
