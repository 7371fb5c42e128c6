import QtQuick
import QtQuick.Controls.Basic
import Qt.labs.platform as Platform

// One field of a device's settings form: the title and an editor picked from the field's type,
// options and widget kind. The row keeps no copy of the value: every edit goes out through
// bodyInputed and the value comes back through body.
Item {
    id: root

    property string title: ""
    property var titleLevel
    property bool isTitle: false
    property bool isRequired: false
    property var body
    property var fieldType
    property var fieldOptions
    property bool onlyVariants: false
    property bool isLoading: false
    property string componentType: ""
    property var additionalData
    property Component cameraPicker: null
    property string error: ""
    property string description: ""
    property var fileName: body

    // Which editor the field gets; the first rule that applies wins.
    readonly property Component editor: {
        if (isTitle)
            return null
        if (fieldType === "bool")
            return checkboxComponent
        if (fieldOptions.length !== 0 || onlyVariants)
            return comboboxComponent
        if (fieldType === "qlonglong" || fieldType === "int" || fieldType === "QString") {
            if (componentType === "filePicker")
                return fileComponent
            if (componentType === "cameraPicker")
                return cameraComponent
            return textComponent
        }
        return null
    }

    signal bodyInputed(var value)

    // A chosen file's URL as a local path: "file:///home/u/lib.so" gives "/home/u/lib.so" and
    // "file:///C:/drivers/lib.dll" gives "C:/drivers/lib.dll"; anything else stays as it is.
    function localPath(url) {
        const text = String(url)
        if (!text.startsWith("file://"))
            return text
        let path = text.substring("file://".length)
        const slash = path.indexOf("/")
        if (slash > 0)
            path = "//" + path            // file://host/share: a network path
        try {
            path = decodeURIComponent(path)
        } catch (e) {
        }
        if (/^\/[A-Za-z]:([\/\\]|$)/.test(path))
            path = path.substring(1)
        return path
    }

    function acceptFile(url) {
        const path = localPath(url)
        const name = path.substring(path.lastIndexOf("/") + 1)
        fileName = name.substring(name.lastIndexOf("\\") + 1)
        bodyInputed(path)
    }

    width: parent ? parent.width : 0
    height: Math.max(titleLabel.height, editorSlot.height)

    Row {
        id: content
        width: root.width
        height: root.height
        spacing: DpiSettings.scaling(16)

        Label {
            id: titleLabel
            objectName: "devicesettings.title"
            width: DpiSettings.scaling(250)
            height: root.componentType === "cameraPicker"
                    ? DpiSettings.scaling(48)
                    : Math.max(editorSlot.height, implicitHeight, DpiSettings.scaling(24))
                      - (root.error !== "" ? 16 : 0)
            leftPadding: (Number(root.titleLevel) || 0) * DpiSettings.scaling(20)
            text: DeviceSettingFields.deviceSettingTitle(root.title) + (root.isRequired ? "*" : "")
            textFormat: Text.PlainText
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(14)
            font.bold: root.isTitle
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignVCenter
        }

        Loader {
            id: editorSlot
            objectName: "devicesettings.editor"
            width: content.width - x
            y: (content.height - height) / 2
            sourceComponent: root.editor
        }
    }

    component ErrorLabel: Label {
        text: root.error
        textFormat: Text.PlainText
        color: Theme.colorRed
        font.pixelSize: DpiSettings.fontScaling(12)
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        height: root.error !== "" ? DpiSettings.scaling(16) : 0
        visible: root.error !== ""
    }

    Component {
        id: textComponent

        VLTextInput {
            id: _textField
            objectName: "devicesettings.text"
            backgroundColor: Theme.colorBackgroundMain
            fieldHeight: DpiSettings.scaling(44)
            width: DpiSettings.scaling(300)
            text: root.body === undefined || root.body === null ? "" : String(root.body)
            textField.inputMethodHints: root.fieldType === "int" || root.fieldType === "qlonglong"
                                        ? Qt.ImhDigitsOnly : Qt.ImhNone
            isError: root.error !== ""
            footerText: root.error
            onEditingFinished: root.bodyInputed(text)
        }
    }

    Component {
        id: checkboxComponent

        Row {
            spacing: DpiSettings.scaling(8)

            VLCheckBox {
                id: checkbox
                objectName: "devicesettings.checkbox"
                checked: root.body === true
                isError: root.error !== ""
                onClicked: root.bodyInputed(checked)
            }

            Label {
                objectName: "devicesettings.checkbox_error"
                width: parent.parent ? parent.parent.width - checkbox.width - parent.spacing : 0
                anchors.verticalCenter: parent.verticalCenter
                text: root.error
                textFormat: Text.PlainText
                color: Theme.colorRed
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            }
        }
    }

    Component {
        id: comboboxComponent

        Row {
            spacing: DpiSettings.scaling(12)

            Column {
                spacing: DpiSettings.scaling(4)

                VLComboBox {
                    id: combobox
                    objectName: "devicesettings.combobox"
                    backgroundColor: Theme.colorBackgroundMain
                    width: DpiSettings.scaling(300)
                    model: root.fieldOptions
                    currentIndex: root.fieldOptions ? root.fieldOptions.indexOf(String(root.body)) : -1
                    isError: root.error !== ""
                    onActivated: index => root.bodyInputed(textAt(index))
                }

                ErrorLabel {
                    objectName: "devicesettings.error"
                    width: combobox.width
                }
            }

            VLWaiter {
                objectName: "devicesettings.waiter"
                anchors.verticalCenter: parent.verticalCenter
                width: DpiSettings.scaling(36)
                height: DpiSettings.scaling(36)
                visible: root.isLoading
            }
        }
    }

    Component {
        id: fileComponent

        Row {
            id: _fileDialog
            spacing: DpiSettings.scaling(12)

            TextButton {
                id: fileButton
                objectName: "devicesettings.file_button"
                size: "s"
                type: "system"
                text: root.fileName === "" ? qsTr("Выбрать файл") : String(root.fileName)
                onClicked: chooser.open()
            }

            ErrorLabel {
                objectName: "devicesettings.error"
                anchors.verticalCenter: parent.verticalCenter
                width: editorSlot.width - fileButton.width - parent.spacing
            }

            Platform.FileDialog {
                id: chooser
                objectName: "devicesettings.file_dialog"
                title: qsTr("Выберите файл")
                nameFilters: root.additionalData ? root.additionalData : []
                onAccepted: root.acceptFile(file)
            }
        }
    }

    Component {
        id: cameraComponent

        Column {
            id: _choseCamera
            spacing: DpiSettings.scaling(4)

            Loader {
                id: cameraLoader
                objectName: "devicesettings.camera"
                width: DpiSettings.scaling(400)
                sourceComponent: root.cameraPicker
            }

            Binding {
                target: cameraLoader.item
                property: "body"
                value: root.body
                when: cameraLoader.item !== null
            }

            Connections {
                target: cameraLoader.item
                ignoreUnknownSignals: true
                function onChangedCamera(value) {
                    root.bodyInputed(value)
                }
            }

            ErrorLabel {
                objectName: "devicesettings.error"
                width: DpiSettings.scaling(400)
            }
        }
    }
}
