import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4App
import vl4UiKit

// The PIN screen: a waiter signs in, or unlocks the terminal, with his four-digit code. The code
// lives only in the code field and goes to the user initialisation flow as soon as it is full.
Page {
    id: root

    readonly property string code: codeInput.password
    property string errorText: ""
    property string supportPhone: qsTr("8 800 100-42-42")
    property string versioName: ""

    // Answers of flows outlive the page; they look here before touching it.
    readonly property var life: ({ "alive": true })

    signal userSigned()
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

    function errorCode() {
        if (errorDisplay.running)
            return;
        codeInput.isError = true;
        errorDisplay.start();
    }

    function showWaiter() {
        waiter.visible = true;
    }

    function hideWaiter() {
        waiter.visible = false;
    }

    function inputKeyboard(key) {
        if (key >= Qt.Key_0 && key <= Qt.Key_9)
            addDigit(key - Qt.Key_0);
        else if (key === Qt.Key_Backspace)
            codeInput.popLetter();
    }

    // A full field takes no further digit, so a rejected code is not sent again by a stray key.
    function addDigit(digit) {
        if (codeInput.password.length < codeInput.length)
            codeInput.addLetter(String(digit));
    }

    function submitCode() {
        showWaiter();
        disableNumpad();
        const life = root.life;
        AppCore.dispatch("init_user_flow", { "code": codeInput.password }, function (err, body) {
            if (!life.alive)
                return;
            root.enableNumpad();
            root.hideWaiter();
            // The flow answers a bare true when no user has the code; any other failure is its
            // own message, which a waiter must not take for a typo.
            if (err === true) {
                root.errorText = qsTr("Неверный код");
                root.errorCode();
                return;
            }
            if (err) {
                codeInput.reset();
                UiUtils.showErrorDialog(root, err, body);
                return;
            }
            root.clearCode();
            root.userSigned();
        });
    }

    objectName: "blockpage"

    background: Rectangle {
        color: Theme.colorBackgroundPrimary
    }

    StackView.onActivating: forceActiveFocus()
    Component.onDestruction: life.alive = false

    Loader {
        objectName: "blockpage.palms"
        anchors.fill: parent
        active: UiSettings.neonDesign
        sourceComponent: PalmsBackground {}
    }

    Label {
        id: title
        objectName: "blockpage.title"
        x: DpiSettings.scaling(24)
        y: DpiSettings.scaling(24)
        width: root.width - DpiSettings.scaling(48)
        // A second line where the title does not fit on one.
        height: Math.max(DpiSettings.scaling(48), implicitHeight)
        wrapMode: Text.Wrap
        text: qsTr("Введите код авторизации")
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(16)
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    Column {
        id: column
        width: root.width
        y: Math.max(DpiSettings.scaling(96), title.y + title.height + DpiSettings.scaling(24))
        spacing: DpiSettings.scaling(20)

        VLOTPInput {
            id: codeInput

            property real shake: 0

            objectName: "blockpage.code"
            x: (column.width - width) / 2 + shake
            isError: root.errorText.trim() !== ""
            onFilled: root.submitCode()
        }

        Item {
            width: column.width
            height: DpiSettings.scaling(24)
            visible: root.errorText.trim() !== ""

            Label {
                objectName: "blockpage.error"
                anchors.centerIn: parent
                text: root.errorText
                textFormat: Text.PlainText
                color: Theme.colorRed
                font.bold: true
                font.pixelSize: 16
            }
        }

        Numpad {
            id: numpad
            objectName: "blockpage.numpad"
            x: (column.width - width) / 2
            enableComma: false
            onNumpadClicked: num => root.addDigit(num)
            onDeleteClicked: {
                root.errorText = "";
                codeInput.popLetter();
            }
        }

        VLWaiter {
            id: waiter
            objectName: "blockpage.waiter"
            x: (column.width - width) / 2
            width: 60
            height: 60
            visible: false
        }
    }

    FooterInfo {
        y: root.height - height
        radius: 0
        supportPhone: root.supportPhone
        versioName: root.versioName
    }

    // Four shakes of the field, a pause to read the line, then an empty field without the error.
    SequentialAnimation {
        id: errorDisplay
        objectName: "blockpage.error_display"

        SequentialAnimation {
            loops: 4
            NumberAnimation {
                target: codeInput
                property: "shake"
                from: 0
                to: 10
                duration: 50
            }
            NumberAnimation {
                target: codeInput
                property: "shake"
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
                codeInput.isError = false;
                root.errorText = "";
            }
        }
    }
}
