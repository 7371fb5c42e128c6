import QtQuick
import QtQuick.Controls.Basic

// The support card: the point's and terminal's details with the support actions, the support
// phone under it, the guarded confirmation of data removal and the remote-access dialog.
// Every action goes to the host; the widget starts nothing itself.
Column {
    id: root

    property string domain: ""
    property string email: ""
    property bool enableRemote: true
    property var networkInfo
    property string partner: ""
    property string pointName: ""
    property string supportPhone: ""
    property string terminalName: ""
    property string versioName: ""
    property bool visibleExitButton: false
    property bool visibleRemoveButton: false
    property int timerCount: 5
    property string acceptText: qsTr("Продолжить (%1)").arg(timerCount)
    property alias remoteDialog: remoteControl

    signal backClicked()
    signal logoutClicked()
    signal openRemoveDialogClicked()
    signal allStopAndRemove()
    signal remoteClicked()
    signal remoteDialogClosed()
    signal sendDbClicked(var next)

    function openAnswerDialog() {
        answerDialog.open()
    }

    spacing: 0

    Rectangle {
        id: card
        width: root.width
        height: root.height - DpiSettings.scaling(104)
        color: Theme.colorBackgroundPrimary
        radius: DpiSettings.scaling(12)

        Row {
            x: DpiSettings.scaling(24)
            y: DpiSettings.scaling(24)
            height: DpiSettings.scaling(48)
            spacing: DpiSettings.scaling(12)

            ImageButton {
                objectName: "supportdialog.back_button"
                anchors.verticalCenter: parent.verticalCenter
                size: "xs"
                source: Theme.isDark ? "qrc:/vl4uikit/icons/arrow-back-white.svg"
                                     : "qrc:/vl4uikit/icons/arrow-back-gray.svg"
                onClicked: root.backClicked()
            }

            Label {
                anchors.verticalCenter: parent.verticalCenter
                height: DpiSettings.scaling(32)
                text: qsTr("Техническая поддержка")
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(16)
                font.bold: true
                verticalAlignment: Text.AlignVCenter
            }
        }

        SupportView {
            objectName: "supportdialog.support_view"
            x: DpiSettings.scaling(24)
            y: DpiSettings.scaling(92)
            width: card.width - DpiSettings.scaling(48)
            height: card.height - DpiSettings.scaling(92) - DpiSettings.scaling(24)
            domain: root.domain
            email: root.email
            enableRemote: root.enableRemote
            networkInfo: root.networkInfo
            partner: root.partner
            pointName: root.pointName
            terminalName: root.terminalName
            versioName: root.versioName
            visibleExitButton: root.visibleExitButton
            visibleRemoveButton: root.visibleRemoveButton
            onLogoutClicked: root.logoutClicked()
            onRemoteClicked: root.remoteClicked()
            onRemoveAllClicked: root.openRemoveDialogClicked()
            onSendDbClicked: next => root.sendDbClicked(next)
        }
    }

    SupportPhoneView {
        objectName: "supportdialog.phone"
        width: root.width
        height: DpiSettings.scaling(104)
        phone: root.supportPhone
        isLogoutVisible: false
    }

    StatusDialog {
        id: answerDialog
        objectName: "supportdialog.status_dialog"
        isError: true
        text: qsTr("Удалять данные можно только по рекомендации технической поддержки")
        body: qsTr("Вы уверены что хотите продолжить?")
        acceptText: root.timerCount !== 0 ? root.acceptText : qsTr("Продолжить")
        enableAccept: root.timerCount === 0
        onOpened: countdown.start()
        onClosed: {
            countdown.stop()
            root.timerCount = 5
        }
        onAccepted: {
            root.allStopAndRemove()
            close()
        }
        onRejected: close()
    }

    Timer {
        id: countdown
        interval: 1000
        repeat: true
        onTriggered: {
            if (root.timerCount !== 0)
                root.timerCount -= 1
            else
                stop()
        }
    }

    RemoteControlDialog {
        id: remoteControl
        objectName: "supportdialog.remote_dialog"
        onCloseClicked: {
            close()
            root.remoteDialogClosed()
        }
    }
}
