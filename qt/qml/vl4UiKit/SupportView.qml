import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T

// The body of the support screen: the point's and terminal's details over the support actions.
// Every value comes from the host and every action goes back to it through a signal.
Item {
    id: root

    property string domain: ""
    property string pointName: ""
    property string terminalName: ""
    property string partner: ""
    property string email: ""
    property string versioName: ""
    property var networkInfo: []
    property bool enableRemote: true
    property bool visibleRemoveButton: false
    property bool visibleExitButton: false

    // One line per interface: "name: ip, mask" and a line break.
    readonly property string networksText: {
        if (!networkInfo || !networkInfo.length)
            return ""
        let text = ""
        for (let i = 0; i < networkInfo.length; ++i) {
            const net = networkInfo[i] || {}
            text += net.name + ": " + net.ip + ", " + net.mask + "\n"
        }
        return text
    }

    signal remoteClicked()
    signal sendDbClicked(var next)
    signal removeAllClicked()
    signal logoutClicked()

    // A caption with a colon over its value; host data is shown as it is, never read as markup.
    component PlainTitleValue: Column {
        id: line
        required property string title
        required property string value
        Layout.fillWidth: true
        spacing: DpiSettings.scaling(4)

        Label {
            objectName: "title"
            text: qsTr("%1:").arg(line.title)
            color: Theme.colorTextSecondary
            font.pixelSize: DpiSettings.fontScaling(14)
        }

        Label {
            objectName: "value"
            width: line.width
            text: line.value
            textFormat: Text.PlainText
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.weight: Font.Medium
            wrapMode: Text.Wrap
        }
    }

    Flickable {
        id: details
        objectName: "supportview.details"
        width: root.width
        height: root.height - buttons.height - DpiSettings.scaling(12)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: column.height

        ColumnLayout {
            id: column
            width: details.width
            spacing: DpiSettings.scaling(12)

            PlainTitleValue {
                objectName: "supportview.domain"
                title: qsTr("Домен")
                value: root.domain
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 0

                PlainTitleValue {
                    objectName: "supportview.point"
                    Layout.fillWidth: false
                    Layout.preferredWidth: column.width / 2
                    title: qsTr("Имя точки")
                    value: root.pointName
                }

                PlainTitleValue {
                    objectName: "supportview.terminal"
                    Layout.fillWidth: true
                    title: qsTr("Название терминала")
                    value: root.terminalName
                }
            }

            PlainTitleValue {
                objectName: "supportview.partner"
                title: qsTr("Партнёр")
                value: root.partner
                visible: root.partner !== ""
            }

            PlainTitleValue {
                objectName: "supportview.email"
                title: qsTr("E-mail")
                value: root.email
                visible: root.email !== ""
            }

            PlainTitleValue {
                objectName: "supportview.version"
                title: qsTr("Версия приложения")
                value: root.versioName
            }

            PlainTitleValue {
                objectName: "supportview.networks"
                Layout.fillWidth: true
                title: qsTr("Сети")
                value: root.networksText
                clip: true
                visible: root.networksText !== ""
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }

    Column {
        id: buttons
        width: root.width
        anchors.bottom: root.bottom
        spacing: DpiSettings.scaling(12)

        TextButton {
            objectName: "supportview.remote_button"
            width: parent.width
            size: "xs"
            type: "primary"
            beforeIcon: "qrc:/vl4uikit/icons/world-white.svg"
            text: qsTr("Удаленный доступ")
            visible: root.enableRemote
            onClicked: root.remoteClicked()
        }

        TextButton {
            objectName: "supportview.send_db_button"
            width: parent.width
            size: "xs"
            type: "primary"
            text: qsTr("Отправить БД")
            visible: root.visibleRemoveButton
            onClicked: {
                waitPopup.open()
                root.sendDbClicked(function () { waitPopup.close() })
            }
        }

        Row {
            width: parent.width
            spacing: DpiSettings.scaling(12)
            visible: root.visibleRemoveButton || root.visibleExitButton

            TextButton {
                id: removeButton
                objectName: "supportdialog.remove_db_button"
                width: root.visibleExitButton ? parent.width / 2 - DpiSettings.scaling(6) : parent.width
                size: "xs"
                type: "attention"
                beforeIcon: "qrc:/vl4uikit/icons/trash-white.svg"
                text: qsTr("Удалить все данные")
                visible: root.visibleRemoveButton
                onClicked: root.removeAllClicked()
            }

            TextButton {
                id: exitButton
                objectName: "supportview.exit_button"
                width: root.visibleRemoveButton ? parent.width / 2 - DpiSettings.scaling(6) : parent.width
                size: "xs"
                type: "attention-stroke"
                beforeIcon: "qrc:/vl4uikit/icons/logout-red.svg"
                text: qsTr("Выйти из приложения")
                visible: root.visibleExitButton
                onClicked: root.logoutClicked()
            }
        }
    }

    Popup {
        id: waitPopup
        objectName: "supportview.wait_popup"
        parent: T.Overlay.overlay
        modal: true
        closePolicy: Popup.NoAutoClose
        padding: 0
        background: null
        width: DpiSettings.scaling(120)
        height: DpiSettings.scaling(120)
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0

        VLWaiter {
            anchors.fill: parent
        }
    }
}
