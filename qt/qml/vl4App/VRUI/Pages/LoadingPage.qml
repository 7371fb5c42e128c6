import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4App
import vl4UiKit

// Between the pairing and the first working screen: the point's data comes down from the hub.
// After a QR pairing the configured waiter is signed in once the data is there; after a manual
// pairing the PIN screen does that. The page ends only by dbSynced or by the waiter's cancel.
Page {
    id: root

    property bool authPending: false
    property bool cancelled: false
    property bool completed: false
    // The first synchronisation since the pairing has already ended (it may end before the page shows).
    property bool firstSyncDone: AppCore.authPage.firstSyncDone
    property bool hubConnected: AppCore.authPage.waiterConnected
    property bool hubWaitedLong: false
    property bool isManual: false
    property string loadingStatus: AppCore.authPage.loadingStatus
    property var syncService: AppCore.localSyncDBService

    readonly property bool finished: cancelled || completed
    // Answers of flows outlive the page; they look here before touching it.
    readonly property var life: ({ "alive": true })

    signal cancelLogIn()
    signal dbSynced()

    function dispatchHandler(name, args, callback) {
        AppCore.dispatch(name, args, callback);
    }

    function cancel() {
        if (finished)
            return;
        cancelled = true;
        cancelLogIn();
    }

    function complete() {
        completed = true;
        dbSynced();
    }

    function firstSyncFinished() {
        if (!visible || finished)
            return;
        if (isManual)
            complete();
        else
            domainAuth();
    }

    function domainAuth() {
        if (authPending)
            return;
        authPending = true;
        const life = root.life;
        dispatchHandler("init_user_flow", {}, function (err, body) {
            if (!life.alive || root.finished)
                return;
            root.authPending = false;
            if (err) {
                // The waiter sees why, and closing the message tries again; "Отмена" stays the way out.
                // A bare true (the configured waiter is not among the point's users) has no words of
                // its own.
                const said = typeof err === "string";
                UiUtils.openStatusDialog(root, {
                    "text": said ? err : qsTr("Операция не выполнена"),
                    "body": said && body ? body : (said ? "" : qsTr("Повторите действие")),
                    "visibleCancel": false,
                    "backgroundItem": root,
                    "isError": true
                }, root.retryAfterFailure, root.retryAfterFailure);
                return;
            }
            root.complete();
        });
    }

    function retryAfterFailure() {
        if (!finished)
            domainAuth();
    }

    // The first synchronisation may have ended while the sign-in page was still being replaced.
    function catchUpWithSync() {
        if (firstSyncDone)
            firstSyncFinished();
    }

    objectName: "loading"

    background: Rectangle {
        color: Theme.colorBackgroundPrimary
    }

    onHubConnectedChanged: {
        if (hubConnected)
            hubWaitedLong = false;
    }
    onVisibleChanged: {
        if (visible)
            Qt.callLater(catchUpWithSync);
    }
    Component.onCompleted: Qt.callLater(catchUpWithSync)
    Component.onDestruction: life.alive = false

    Connections {
        target: root.syncService
        function onFirstSyncFinished() {
            root.firstSyncFinished();
        }
    }

    Timer {
        objectName: "loading.hub_timer"
        interval: 5000
        repeat: false
        running: !root.hubConnected && !root.completed && !root.cancelled
        onTriggered: root.hubWaitedLong = true
    }

    Column {
        id: column
        anchors.centerIn: parent
        spacing: DpiSettings.scaling(32)

        Image {
            objectName: "loading.logo"
            width: DpiSettings.scaling(350)
            height: DpiSettings.scaling(70)
            sourceSize: Qt.size(width, height)
            fillMode: Image.PreserveAspectFit
            source: Theme.isDark ? "qrc:/icons/logo/vl-logo-text-dark.svg"
                                 : "qrc:/icons/logo/vl-logo-text-light.svg"
        }

        Item {
            width: column.width
            height: DpiSettings.scaling(18)
        }

        VLWaiter {
            objectName: "loading.waiter"
            anchors.horizontalCenter: parent.horizontalCenter
            width: DpiSettings.scaling(120)
            height: DpiSettings.scaling(120)
        }

        Label {
            objectName: "loading.status"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Пожалуйста ожидайте...%1").arg(root.loadingStatus)
            textFormat: Text.PlainText
            color: Theme.colorStrokeLight
            font.pixelSize: DpiSettings.fontScaling(14)
            font.weight: Font.Normal
            horizontalAlignment: Text.AlignHCenter
        }

        Label {
            objectName: "loading.no_hub_hint"
            anchors.horizontalCenter: parent.horizontalCenter
            width: DpiSettings.scaling(320)
            visible: root.hubWaitedLong && !root.hubConnected && !root.completed
            text: qsTr("Нет связи с главной кассой. Проверьте, что она включена и в одной сети с вами, или нажмите «Отмена»")
            color: Theme.colorStrokeLight
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: DpiSettings.fontScaling(14)
            font.weight: Font.Normal
        }
    }

    TextButton {
        objectName: "loading.cancel_button"
        x: DpiSettings.scaling(8)
        y: root.height - height - DpiSettings.scaling(20)
        width: root.width - DpiSettings.scaling(16)
        size: "l"
        type: "attention"
        text: qsTr("Отмена")
        onClicked: root.cancel()
    }
}
