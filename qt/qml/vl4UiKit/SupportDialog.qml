import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic

// The support card as a side panel sliding in at the window's right edge over the dimmed page.
Dialog {
    id: root

    property var backgroundItem: ApplicationWindow.contentItem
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
    property alias remoteDialog: widget.remoteDialog

    signal allStopAndRemove()
    signal logoutClicked()
    signal openRemoveDialogClicked()
    signal remoteClicked()
    signal remoteDialogClosed()
    signal sendDbClicked(var next)

    function openAnswerDialog() {
        widget.openAnswerDialog()
    }

    objectName: "supportdialog"
    parent: Overlay.overlay
    modal: true
    dim: true
    padding: 0
    background: null
    width: DpiSettings.scaling(428)
    height: Math.min(DpiSettings.scaling(760), (parent ? parent.height : 0) - DpiSettings.scaling(16))

    Overlay.modal: Rectangle {
        color: "#AA000000"
        DialogBlur {
            source: root.backgroundItem
        }
    }

    enter: Transition {
        NumberAnimation {
            property: "x"
            from: root.parent ? root.parent.width : 0
            to: root.parent ? root.parent.width - root.width - DpiSettings.scaling(8) : 0
            duration: 200
        }
    }

    exit: Transition {
        NumberAnimation {
            property: "x"
            from: root.parent ? root.parent.width - root.width - DpiSettings.scaling(8) : 0
            to: root.parent ? root.parent.width : 0
            duration: 200
        }
    }

    contentItem: SupportWidget {
        id: widget
        height: root.height
        domain: root.domain
        email: root.email
        enableRemote: root.enableRemote
        networkInfo: root.networkInfo
        partner: root.partner
        pointName: root.pointName
        supportPhone: root.supportPhone
        terminalName: root.terminalName
        versioName: root.versioName
        visibleExitButton: root.visibleExitButton
        visibleRemoveButton: root.visibleRemoveButton
        onBackClicked: root.reject()
        onAllStopAndRemove: root.allStopAndRemove()
        onLogoutClicked: root.logoutClicked()
        onOpenRemoveDialogClicked: root.openRemoveDialogClicked()
        onRemoteClicked: root.remoteClicked()
        onRemoteDialogClosed: root.remoteDialogClosed()
        onSendDbClicked: next => root.sendDbClicked(next)
    }
}
