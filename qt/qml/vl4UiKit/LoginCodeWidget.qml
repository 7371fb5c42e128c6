import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// An employee's PIN entry: four code cells filled from the keypad or from keys the host feeds in.
// A full code goes to the host as input(code); the host checks it and drives the error display,
// the keypad and the waiting indicator through the functions below.
Rectangle {
    id: root

    readonly property string code: codeInput.password
    property string errorText: ""

    signal input(string code)
    signal supportClicked()
    signal exitClicked()

    function clearCode() {
        for (let i = 0; i < 4; ++i)
            codeInput.popLetter();
    }

    function disableNumpad() {
        numpad.enabled = false;
    }

    function enableNumpad() {
        numpad.enabled = true;
    }

    function showWaiter() {
        waiter.visible = true;
    }

    function hideWaiter() {
        waiter.visible = false;
    }

    function errorCode() {
        if (errorAnimation.running)
            return;
        display.errorShown = true;
        errorAnimation.start();
    }

    function inputKeyboard(key) {
        if (key >= Qt.Key_0 && key <= Qt.Key_9)
            codeInput.addLetter(key - Qt.Key_0);
        else if (key === Qt.Key_Backspace)
            codeInput.popLetter();
    }

    color: Theme.colorBackgroundPrimary
    radius: DpiSettings.scaling(12)

    QtObject {
        id: display

        // True from errorCode() until its display has ended.
        property bool errorShown: false
        property real shakeOffset: 0
    }

    SequentialAnimation {
        id: errorAnimation

        SequentialAnimation {
            loops: 4

            NumberAnimation {
                target: display
                property: "shakeOffset"
                from: 0
                to: 10
                duration: 50
            }

            NumberAnimation {
                target: display
                property: "shakeOffset"
                from: 10
                to: 0
                duration: 50
            }
        }

        PauseAnimation {
            duration: 1000
        }

        ScriptAction {
            script: {
                codeInput.reset();
                display.errorShown = false;
                root.errorText = "";
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: DpiSettings.scaling(24)
        spacing: 0

        Label {
            Layout.fillWidth: true
            Layout.preferredHeight: DpiSettings.scaling(48)
            text: qsTr("Введите код авторизации")
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        Item {
            Layout.fillWidth: true
            Layout.topMargin: DpiSettings.scaling(24)
            Layout.preferredHeight: codeInput.height

            VLOTPInput {
                id: codeInput
                objectName: "logincode.code_input"
                x: (parent.width - width) / 2 + display.shakeOffset
                isError: display.errorShown || root.errorText.trim().length > 0
                onFilled: root.input(password)
            }
        }

        Label {
            objectName: "logincode.error_label"
            Layout.fillWidth: true
            Layout.topMargin: DpiSettings.scaling(20)
            Layout.preferredHeight: DpiSettings.scaling(24)
            text: root.errorText
            textFormat: Text.PlainText
            color: Theme.colorRed
            font.pixelSize: 16
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            opacity: root.errorText.trim().length > 0 ? 1 : 0
        }

        Item {
            id: numpadArea
            objectName: "logincode.numpad_area"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: DpiSettings.scaling(20)
            Layout.minimumHeight: 0
            Layout.preferredHeight: numpad.implicitHeight
            Layout.maximumHeight: numpad.implicitHeight

            Numpad {
                id: numpad
                objectName: "logincode.numpad"
                x: (parent.width - width) / 2
                width: implicitWidth
                height: implicitHeight
                enableComma: false
                transformOrigin: Item.Top
                scale: Math.min(1, numpadArea.height / implicitHeight)
                opacity: waiter.visible ? 0.3 : 1
                onNumpadClicked: num => codeInput.addLetter(num)
                onDeleteClicked: {
                    root.errorText = "";
                    codeInput.popLetter();
                }
            }

            VLWaiter {
                id: waiter
                objectName: "logincode.waiter"
                width: DpiSettings.scaling(60)
                height: DpiSettings.scaling(60)
                x: (numpadArea.width - width) / 2
                y: numpad.height * numpad.scale / 2 - height / 2
                visible: false
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: DpiSettings.scaling(20)
            spacing: DpiSettings.scaling(12)

            TextButton {
                objectName: "logincode.support_button"
                Layout.fillWidth: true
                size: "s"
                type: "stroke"
                text: qsTr("Техническая поддержка")
                beforeIcon: "qrc:/vl4uikit/icons/support-blue.svg"
                onClicked: root.supportClicked()
            }

            TextButton {
                objectName: "logincode.exit_button"
                Layout.fillWidth: true
                size: "s"
                type: "attention-stroke"
                text: qsTr("Выйти из приложения")
                beforeIcon: "qrc:/vl4uikit/icons/logout-red.svg"
                onClicked: root.exitClicked()
            }
        }
    }
}
