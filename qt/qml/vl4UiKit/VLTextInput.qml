import QtQuick
import QtQuick.Controls.Basic

// One-line text field: caption, box with optional icons or a short text at its ends, error line.
// Edits by the user clear the error state and are reported 500 ms after the typing pauses.
Column {
    id: root

    property string afterIcon: ""
    property bool afterIconVisible: field.text.length > 0
    property string afterText: ""
    property color backgroundColor: Theme.colorBackgroundBasic
    property var beforeComponent: beforeIconComponent
    property string beforeIcon: ""
    property alias echoMode: field.echoMode
    property real fieldHeight: DpiSettings.scaling(56)
    property real fieldRadius: DpiSettings.scaling(8)
    property string footerText: ""
    readonly property alias headerLabel: header
    property string headerText: ""
    property color headerTextColor: Theme.colorTextSecondary
    property string inputMask: ""
    readonly property bool isEmpty: field.text.trim().length === 0
    property bool isError: false
    // Typing waits for its pause to be reported.
    readonly property bool editPending: debounce.running
    property string placeholderText: ""
    property color placeholderTextColor: Theme.colorTextSecondary
    property alias text: field.text
    readonly property alias textField: field
    property alias valueFontSize: field.font.pixelSize

    signal afterIconClicked()
    signal beforeIconClicked()
    signal editingFinished()
    signal textEdited()

    function reset() {
        field.text = "";
    }

    function close() {
        reset();
    }

    // Drops the report of typing still waiting for its pause: a user that puts a text of its own in
    // place of what was typed (a form loaded with another record) is not told of the old typing later.
    function cancelPendingEdit() {
        debounce.stop();
    }

    spacing: DpiSettings.scaling(4)
    width: DpiSettings.scaling(289)

    Label {
        id: header
        objectName: "header"

        readonly property bool isEmpty: root.headerText.trim().length === 0

        width: root.width
        height: isEmpty ? 0 : DpiSettings.scaling(24)
        text: root.headerText
        color: root.headerTextColor
        font.pixelSize: DpiSettings.fontScaling(14)
        elide: Text.ElideMiddle
        verticalAlignment: Text.AlignVCenter
    }

    TextField {
        id: field
        objectName: "field"

        width: root.width
        height: root.fieldHeight
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(16)
        verticalAlignment: TextInput.AlignVCenter
        inputMask: root.inputMask
        placeholderText: root.placeholderText
        placeholderTextColor: root.placeholderTextColor
        selectedTextColor: Theme.colorTextPrimary
        selectionColor: Qt.rgba(Theme.colorBrand.r, Theme.colorBrand.g, Theme.colorBrand.b, 0.2)
        leftPadding: root.beforeIcon !== "" ? DpiSettings.scaling(48) : DpiSettings.scaling(12)
        rightPadding: (root.afterIcon !== "" || root.afterText !== "") ? DpiSettings.scaling(48)
                                                                        : DpiSettings.scaling(12)
        opacity: enabled ? 1 : 0.5

        // The field sizes its box itself, to the whole field. A size bound here as well would fight
        // that sizing: once the field has set the box's width, a later change of the box's own
        // height (the interface scale) marks both as the box's own and the width stays as it was.
        background: Rectangle {
            objectName: "box"
            color: root.backgroundColor
            radius: root.fieldRadius
            border.width: (root.isError || field.activeFocus) ? 1 : 0
            border.color: root.isError ? Theme.colorRed : Theme.colorBrand
        }

        cursorDelegate: VLCursor {
            isError: root.isError
        }

        onTextEdited: {
            root.isError = false;
            debounce.restart();
        }
        onEditingFinished: root.editingFinished()

        Timer {
            id: debounce
            interval: 500
            repeat: false
            onTriggered: root.textEdited()
        }

        Loader {
            id: beforeSlot
            objectName: "beforeSlot"
            x: DpiSettings.scaling(12)
            y: (field.height - height) / 2
            sourceComponent: root.beforeComponent === beforeIconComponent
                             ? (root.beforeIcon !== "" ? beforeIconComponent : null)
                             : root.beforeComponent
        }

        Loader {
            id: afterSlot
            objectName: "afterSlot"
            width: DpiSettings.scaling(20)
            height: DpiSettings.scaling(20)
            x: root.width - DpiSettings.scaling(20) - DpiSettings.scaling(12)
            y: (field.height - height) / 2
            sourceComponent: root.afterText !== "" ? afterTextComponent : afterIconComponent
        }
    }

    Label {
        id: footer
        objectName: "footer"
        width: root.width
        height: DpiSettings.scaling(16)
        visible: root.isError && root.footerText.length > 0
        text: root.footerText
        color: Theme.colorRed
        font.pixelSize: DpiSettings.fontScaling(12)
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    Component {
        id: beforeIconComponent

        Item {
            width: DpiSettings.scaling(20)
            height: DpiSettings.scaling(20)

            Image {
                id: beforeImage
                objectName: "beforeIcon"
                anchors.fill: parent
                source: root.beforeIcon

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        root.beforeIconClicked();
                        beforeImage.forceActiveFocus();
                    }
                }
            }

            Loader {
                anchors.fill: beforeImage
                active: !Theme.isDark && Theme.isEnabledEffects
                sourceComponent: VLEffect {
                    source: beforeImage
                    colorization: 1.0
                    colorizationColor: Theme.colorIconSecondary
                }
            }
        }
    }

    Component {
        id: afterIconComponent

        Item {
            visible: root.afterIconVisible

            Image {
                id: afterImage
                objectName: "afterIcon"
                source: root.afterIcon

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        root.afterIconClicked();
                        afterImage.forceActiveFocus();
                    }
                }
            }

            // The tint paints the whole picture over its own box: it lies on the picture, which
            // keeps its own size whatever the slot's, or the icon shows twice below interface 1.0.
            Loader {
                anchors.fill: afterImage
                active: !Theme.isDark && Theme.isEnabledEffects
                sourceComponent: VLEffect {
                    source: afterImage
                    colorization: 1.0
                    colorizationColor: Theme.colorIconSecondary
                }
            }
        }
    }

    Component {
        id: afterTextComponent

        Label {
            objectName: "afterText"
            text: root.afterText
            color: Theme.colorTextPrimary
        }
    }
}
