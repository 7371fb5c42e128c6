import QtQuick
import QtQuick.Controls.Basic

// The sign-in card by the venue's domain: the domain field, "Войти", a busy indicator, the host's
// status lines and the interface language row. Signing in, checking and the texts are the host's.
Rectangle {
    id: root

    property alias domain: domainField.text
    property alias domainInput: domainField
    property bool isLoading: false
    property string language: ""
    property alias statusText: statusLabel.text
    property alias advAuthStatusText: advStatusLabel.text

    signal signInClicked()
    signal selectLanguageClicked()

    function reset() {
        domainField.isError = false;
    }

    color: Theme.colorBackgroundPrimary
    radius: DpiSettings.scaling(12)

    Column {
        id: content
        width: root.width - DpiSettings.scaling(48)
        anchors.horizontalCenter: root.horizontalCenter
        y: DpiSettings.scaling(24)
        spacing: DpiSettings.scaling(20)

        Label {
            width: content.width
            text: qsTr("Введите данные для входа")
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
        }

        Item {
            width: content.width
            height: DpiSettings.scaling(1)
        }

        VLTextInput {
            id: domainField
            objectName: "authpage.domain_input"
            width: content.width
            placeholderText: qsTr("Домен")
            placeholderTextColor: Theme.colorTextSecondary
            backgroundColor: Theme.colorBackgroundSecondary
            footerText: qsTr("Обязательное поле")
            afterIcon: isEmpty ? "" : Theme.isDark ? "qrc:/vl4uikit/icons/exit-white.svg" : "qrc:/vl4uikit/icons/exit-cutout.svg"
            afterIconVisible: !isEmpty
            enabled: !root.isLoading
            onAfterIconClicked: domainField.reset()
        }

        Item {
            width: content.width
            height: DpiSettings.scaling(1)
        }

        TextButton {
            objectName: "authpage.login_button"
            width: content.width
            text: qsTr("Войти")
            type: "primary"
            size: "l"
            enabled: !root.isLoading
            onClicked: root.signInClicked()
        }

        Item {
            width: content.width
            height: DpiSettings.scaling(1)
        }

        VLWaiter {
            objectName: "logindomainwidget.waiter"
            width: DpiSettings.scaling(60)
            height: DpiSettings.scaling(60)
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.isLoading
        }

        Column {
            objectName: "logindomainwidget.status"
            width: content.width
            spacing: DpiSettings.scaling(12)
            visible: statusLabel.text !== ""

            // Failure texts come from the host, often from a server: plain text only.
            Label {
                id: statusLabel
                objectName: "logindomainwidget.authstatuslabel"
                width: parent.width
                textFormat: Text.PlainText
                color: Theme.colorRed
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: DpiSettings.fontScaling(16)
                font.weight: Font.Normal
            }

            Label {
                id: advStatusLabel
                objectName: "logindomainwidget.advstatuslabel"
                width: parent.width
                textFormat: Text.PlainText
                color: Theme.colorTextSecondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.NoWrap
                font.pixelSize: DpiSettings.fontScaling(16)
                font.weight: Font.Normal
            }
        }
    }

    Rectangle {
        objectName: "logindomainwidget.language_row"
        x: DpiSettings.scaling(24)
        y: root.height - height - DpiSettings.scaling(24)
        width: root.width - DpiSettings.scaling(48)
        height: DpiSettings.scaling(48)
        radius: DpiSettings.scaling(8)
        color: Theme.colorBackgroundSecondary

        Row {
            id: languageRow
            x: DpiSettings.scaling(12)
            width: parent.width - DpiSettings.scaling(24)
            height: parent.height
            spacing: DpiSettings.scaling(8)

            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: DpiSettings.scaling(18)
                height: DpiSettings.scaling(18)
                sourceSize: Qt.size(width, height)
                source: "qrc:/vl4uikit/icons/language-gray.svg"
            }

            Label {
                objectName: "logindomainwidget.language"
                anchors.verticalCenter: parent.verticalCenter
                width: languageRow.width - DpiSettings.scaling(54)
                text: root.language
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(16)
                font.weight: Font.Normal
            }

            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: DpiSettings.scaling(20)
                height: DpiSettings.scaling(20)
                sourceSize: Qt.size(width, height)
                source: Theme.isDark ? "qrc:/vl4uikit/icons/arrow-forward-white.svg"
                                     : "qrc:/vl4uikit/icons/arrow-forward-gray.svg"
            }
        }

        MouseArea {
            objectName: "authpage.button"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.selectLanguageClicked()
        }
    }
}
