import QtQuick
import QtQuick.Controls.Basic
import vl4App
import vl4UiKit

// Pairing by hand: the hub's address, port and the six-digit code its QR window shows. The form
// only checks what was typed and reports it; the sign-in page runs the pairing.
Item {
    id: root

    property alias ip: ipField.text
    property alias port: portField.text
    property alias code: codeField.text
    property bool isLoading: false

    signal backClicked()
    signal signInClicked()

    // Marks every wrong field in one pass; the demo and local addresses need nothing else.
    function validate() {
        const host = ip.trim();
        if (host === "localhost" || host === "demodata")
            return true;
        const ipValid = /^(\d{1,3}\.){3}\d{1,3}$/.test(host)
                        && host.split(".").every(part => parseInt(part, 10) <= 255);
        const portNumber = parseInt(port.trim());
        const portValid = portNumber >= 1 && portNumber <= 65535;
        const codeValid = /^\d{6}$/.test(code.trim());
        ipField.isError = !ipValid;
        portField.isError = !portValid;
        codeField.isError = !codeValid;
        return ipValid && portValid && codeValid;
    }

    Column {
        id: content
        width: root.width - DpiSettings.scaling(48)
        x: (root.width - width) / 2
        y: DpiSettings.scaling(24)
        spacing: DpiSettings.scaling(20)

        HeaderWidget {
            objectName: "manualauth.header"
            width: content.width
            isFilled: false
            imageSorce: Theme.isDark ? "qrc:/icons/back-white.svg" : "qrc:/icons/back-dark.svg"
            titleText: qsTr("Введите данные для входа")
            onClicked: root.backClicked()
        }

        Item {
            width: content.width
            height: DpiSettings.scaling(1)
        }

        Row {
            id: addressRow
            width: content.width
            spacing: DpiSettings.scaling(4)

            VLTextInput {
                id: ipField
                objectName: "manualauth.ip"
                width: addressRow.width - addressRow.width / 3
                headerText: qsTr("ip:")
                placeholderText: qsTr("192.168.0.1")
                footerText: qsTr("Введите корректный IP")
                afterIcon: Theme.isDark ? "qrc:/icons/exit-white.svg" : "qrc:/icons/exit-cutout.svg"
                afterIconVisible: text.trim().length > 0
                backgroundColor: Theme.colorBackgroundSecondary
                placeholderTextColor: Theme.colorTextSecondary
                onTextChanged: isError = false
                onAfterIconClicked: reset()
            }

            VLTextInput {
                id: portField
                objectName: "manualauth.port"
                width: addressRow.width / 3
                text: "3000"
                headerText: qsTr("port:")
                placeholderText: qsTr("3000")
                footerText: qsTr("Введите корректный порт (1–65535)")
                backgroundColor: Theme.colorBackgroundSecondary
                placeholderTextColor: Theme.colorTextSecondary
                onTextChanged: isError = false

                // The port's error is longer than its third of the row: it wraps rather than
                // being cut off.
                Component.onCompleted: {
                    for (let i = 0; i < children.length; ++i) {
                        const footer = children[i];
                        if (footer.objectName !== "footer")
                            continue;
                        footer.elide = Text.ElideNone;
                        footer.wrapMode = Text.WordWrap;
                        footer.height = Qt.binding(function () { return Math.max(DpiSettings.scaling(16), footer.contentHeight); });
                    }
                }
            }
        }

        VLTextInput {
            id: codeField
            objectName: "manualauth.code"
            width: content.width
            headerText: qsTr("код:")
            placeholderText: qsTr("000000")
            footerText: qsTr("Введите 6 цифр кода")
            backgroundColor: Theme.colorBackgroundSecondary
            placeholderTextColor: Theme.colorTextSecondary
            textField.inputMethodHints: Qt.ImhDigitsOnly
            textField.maximumLength: 6
            onTextChanged: isError = false
        }

        Item {
            width: content.width
            height: DpiSettings.scaling(1)
        }

        TextButton {
            objectName: "manualauth.sign_in_button"
            width: content.width
            size: "l"
            type: "primary"
            text: qsTr("Войти")
            enabled: !root.isLoading
            onClicked: {
                if (root.validate())
                    root.signInClicked();
            }
        }
    }
}
