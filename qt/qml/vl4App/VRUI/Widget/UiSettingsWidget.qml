pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import vl4UiKit
import vl4App

// The settings form: the interface preferences, the theme and the language, and "Сохранить".
// It shows the models it is given; a preference edit is written into its row, choices and the
// save go out as signals.
Item {
    id: root

    required property var settingsModel
    required property var themeModel
    required property var langModel

    signal themeClicked(string action)
    signal langClicked(string action)
    signal saveClicked()

    component SectionTitle: Label {
        width: parent ? parent.width : 0
        wrapMode: Text.Wrap
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(16)
        font.weight: Font.DemiBold
    }

    component OptionsGroup: Column {
        id: group
        required property var options

        signal optionClicked(string action)

        width: parent ? parent.width : 0

        Repeater {
            model: group.options
            delegate: Column {
                id: option
                required property var modelData
                required property int index
                width: group.width

                VLRadioButton {
                    objectName: "settings.option_" + option.modelData.action
                    width: option.width
                    height: DpiSettings.scaling(48)
                    text: option.modelData.name
                    font.pixelSize: DpiSettings.fontScaling(14)
                    padding: 0
                    mirror: false
                    checkable: false
                    checked: option.modelData.checked
                    onClicked: group.optionClicked(option.modelData.action)
                }

                VLDivider {
                    objectName: "settings.option_divider"
                    width: option.width
                    height: 1
                    visible: option.index < group.options.length - 1
                }
            }
        }
    }

    Flickable {
        id: flick
        objectName: "settings.flickable"
        width: root.width
        height: Math.max(0, saveButton.y - DpiSettings.scaling(8))
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        contentWidth: width
        contentHeight: sections.height + DpiSettings.scaling(16)
        interactive: contentHeight > height

        Column {
            id: sections
            y: DpiSettings.scaling(8)
            width: flick.width
            spacing: DpiSettings.scaling(16)

            SectionTitle {
                text: qsTr("Настройки интерфейса")
            }

            Column {
                width: sections.width
                spacing: DpiSettings.scaling(8)

                Repeater {
                    model: root.settingsModel
                    delegate: SettingsFieldDelegate {
                        id: field
                        required property var model
                        objectName: "settings.field_" + field.model.name
                        width: sections.width
                        title: field.model.name
                        body: field.model.value
                        componentType: field.model.widgetType
                        fieldOptions: field.model.options
                        fieldType: field.model.dataType
                        error: field.model.errorText
                        onBodyInputed: (value) => field.model.value = value
                    }
                }
            }

            SectionTitle {
                text: qsTr("Тема")
            }

            OptionsGroup {
                objectName: "settings.theme_options"
                options: root.themeModel
                onOptionClicked: (action) => root.themeClicked(action)
            }

            SectionTitle {
                text: qsTr("Язык")
            }

            OptionsGroup {
                objectName: "settings.lang_options"
                options: root.langModel
                onOptionClicked: (action) => root.langClicked(action)
            }
        }
    }

    TextButton {
        id: saveButton
        objectName: "settings.save_button"
        width: root.width
        y: root.height - height
        text: qsTr("Сохранить")
        size: "m"
        type: "secondary"
        onClicked: root.saveClicked()
    }
}
