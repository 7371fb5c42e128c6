import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import vl4App
import vl4UiKit

// The first screen: pairs the terminal with the point's main cash desk and signs it in, from the
// pairing saved at an earlier sign-in, from the QR code the cash desk shows, or from its address,
// port and code typed by hand. One pairing runs at a time, and the first success is final.
Page {
    id: root

    property bool automaticConnectionEnabled: true
    property string supportPhone: qsTr("8 800 100-42-42")
    property string versioName: ""
    property var waiterPairing: AppCore.qmlEnv.waiterPairing

    // An "auth_qr" of this page is under way; the choices wait for its answer.
    property bool authPending: false
    // A pairing succeeded; the root window is about to replace the page.
    property bool signed: false
    // "choice", "scanner" or "manual": the view the loader holds.
    property string view: "choice"

    // Answers of flows outlive the page; they look here before touching it.
    readonly property var life: ({ "alive": true })

    signal qrSigned()
    signal manualSigned()

    function dispatchHandler(name, args, callback) {
        AppCore.dispatch(name, args, callback);
    }

    function auth(args, isManual) {
        if (authPending || signed)
            return;
        authPending = true;
        const life = root.life;
        dispatchHandler("auth_qr", args, function (err, body) {
            if (!life.alive || root.signed)
                return;
            root.authPending = false;
            if (err) {
                if (root.view === "scanner" && viewLoader.item)
                    viewLoader.item.restartCamera();
                UiUtils.showErrorDialog(root, err, body);
                return;
            }
            root.signed = true;
            if (isManual)
                root.manualSigned();
            else
                root.qrSigned();
        });
    }

    objectName: "authpage"

    background: Rectangle {
        color: Theme.colorBackgroundPrimary
    }

    // Only a pairing that names a hub can be taken up again: the demonstration point keeps its
    // waiter without one, and an attempt with it could only fail.
    Component.onCompleted: {
        if (automaticConnectionEnabled && waiterPairing && waiterPairing.user_id > 0 && waiterPairing.hub
                && waiterPairing.hub.uuid)
            auth(waiterPairing, false);
    }
    Component.onDestruction: life.alive = false

    Loader {
        id: viewLoader
        objectName: "authpage.view"
        anchors.fill: parent
        sourceComponent: root.view === "scanner" ? scannerView
                         : root.view === "manual" ? manualView : choiceView
    }

    Component {
        id: choiceView

        Item {
            id: choice
            objectName: "authpage.choice"
            enabled: !root.authPending && !root.signed

            Label {
                objectName: "authpage.instruction"
                x: DpiSettings.scaling(20)
                width: choice.width - DpiSettings.scaling(40)
                height: choice.height / 2
                text: qsTr("На терминале продаж зайдите на экран 'Смены' и нажмите кнопку QR")
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(24)
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
            }

            Column {
                id: buttons
                x: DpiSettings.scaling(8)
                y: footer.y - DpiSettings.scaling(20) - height
                width: choice.width - DpiSettings.scaling(16)
                spacing: DpiSettings.scaling(8)

                TextButton {
                    objectName: "authpage.scan_button"
                    width: buttons.width
                    size: "m"
                    type: "primary"
                    text: qsTr("Отсканировать QR")
                    onClicked: root.view = "scanner"
                }

                TextButton {
                    objectName: "authpage.manual_button"
                    width: buttons.width
                    size: "s"
                    type: "stroke"
                    text: qsTr("Ручной ввод")
                    onClicked: root.view = "manual"
                }
            }

            FooterInfo {
                id: footer
                y: choice.height - height
                radius: 0
                supportPhone: root.supportPhone
                versioName: root.versioName
            }
        }
    }

    Component {
        id: scannerView

        VLQRScaner {
            objectName: "authpage.scanner"
            onBackClicked: root.view = "choice"
            onQrFound: data => root.auth(data, false)
        }
    }

    Component {
        id: manualView

        ManualAuth {
            id: form
            objectName: "authpage.manual"
            isLoading: root.authPending || root.signed
            onBackClicked: root.view = "choice"
            onSignInClicked: root.auth({
                "host_ip": form.ip,
                "port": parseInt(form.port),
                "code": form.code
            }, true)
        }
    }
}
