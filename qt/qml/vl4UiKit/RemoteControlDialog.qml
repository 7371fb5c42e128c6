import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic

// Setting up remote support: connecting, the access code to tell the support
// employee, or the reason the connection failed.
Dialog {
    id: root

    property string accessCode: ""
    property string errorString: ""
    property string status: "start"

    signal closeClicked()

    function setStatus(status, data) {
        root.status = status
        if (status === "wait_connect_receiver")
            accessCode = data
        else if (status === "error_connect")
            errorString = data
    }

    closePolicy: Popup.NoAutoClose
    modal: false
    dim: true
    parent: Overlay.overlay
    width: DpiSettings.scaling(384)
    height: DpiSettings.scaling(180)
    x: (parent ? parent.width : 0) / 2 - width / 2
    y: (parent ? parent.height : 0) / 2 - height / 2
    background: Rectangle {
        color: Theme.colorBackgroundPrimary
        radius: DpiSettings.scaling(10)
    }

    Overlay.modeless: Rectangle {
        color: "#80000000"
    }

    contentItem: Item {
        id: content

        Column {
            x: DpiSettings.scaling(20)
            y: DpiSettings.scaling(20)
            width: content.width - DpiSettings.scaling(40)

            Column {
                id: connectingBody
                objectName: "remotedialog.connecting"
                width: parent.width
                spacing: DpiSettings.scaling(24)
                visible: root.status === "start"

                Label {
                    width: parent.width
                    text: qsTr("Устанавливается соединение с сервером")
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(16)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }

                VLWaiter {
                    objectName: "remotedialog.waiter"
                    width: DpiSettings.scaling(60)
                    height: DpiSettings.scaling(60)
                    x: connectingBody.width / 2 - width / 2
                    visible: connectingBody.visible
                }
            }

            Column {
                objectName: "remotedialog.code"
                width: parent.width
                spacing: DpiSettings.scaling(24)
                visible: root.status === "wait_connect_receiver"

                Column {
                    width: parent.width
                    spacing: DpiSettings.scaling(12)

                    Label {
                        width: parent.width
                        text: qsTr("Сообщите этот код сотруднику технической поддержки")
                        color: Theme.colorTextPrimary
                        font.pixelSize: DpiSettings.fontScaling(14)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                    }

                    Label {
                        objectName: "remotedialog.access_code"
                        width: parent.width
                        text: root.accessCode
                        textFormat: Text.PlainText
                        color: Theme.colorTextPrimary
                        font.pixelSize: DpiSettings.fontScaling(24)
                        font.weight: Font.Bold
                        font.letterSpacing: 2
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.NoWrap
                    }
                }

                Label {
                    width: parent.width
                    text: qsTr("Ожидание подключения сотрудника")
                    color: Theme.colorTextSecondary
                    font.pixelSize: DpiSettings.fontScaling(14)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }

            Column {
                objectName: "remotedialog.error"
                width: parent.width
                spacing: DpiSettings.scaling(24)
                visible: root.status === "error_connect"

                Label {
                    width: parent.width
                    text: qsTr("Не удалось подключиться к серверу")
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(16)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }

                // The reason comes from the server: plain text.
                Label {
                    objectName: "remotedialog.error_string"
                    width: parent.width
                    text: root.errorString
                    textFormat: Text.PlainText
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(16)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }
        }

        ImageButton {
            objectName: "remotedialog.close_button"
            size: "xxs"
            type: "clear"
            source: "qrc:/vl4uikit/icons/exit-white.svg"
            x: content.width - width
            y: 0
            onClicked: root.closeClicked()
        }
    }
}
