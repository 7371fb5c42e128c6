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
        prepareView();
        if (automaticConnectionEnabled && waiterPairing && waiterPairing.user_id > 0 && waiterPairing.hub
                && waiterPairing.hub.uuid)
            auth(waiterPairing, false);
    }
    Component.onDestruction: life.alive = false

    // The scanner and the typed form come from their own files the first time the waiter picks
    // them: the first screen then loads neither the camera's modules nor the form's fields.
    property Component scannerView: null
    property Component manualView: null

    function viewComponent(file) {
        const component = Qt.createComponent(Qt.resolvedUrl("../UIKit/" + file));
        if (component.status !== Component.Ready) {
            console.warn("[UI][AUTH] op=view file=" + file + " status=unavailable", component.errorString());
            return null;
        }
        return component;
    }

    function prepareView() {
        if (view === "scanner" && !scannerView)
            scannerView = viewComponent("VLQRScaner.qml");
        else if (view === "manual" && !manualView)
            manualView = viewComponent("ManualAuth.qml");
    }

    onViewChanged: prepareView()

    Loader {
        id: viewLoader
        objectName: "authpage.view"
        anchors.fill: parent
        sourceComponent: root.view === "scanner" ? root.scannerView
                         : root.view === "manual" ? root.manualView : choiceView

        onLoaded: {
            const view = item;
            if (sourceComponent === root.scannerView) {
                view.objectName = "authpage.scanner";
                view.backClicked.connect(function () { root.view = "choice"; });
                view.qrFound.connect(function (data) { root.auth(data, false); });
            } else if (sourceComponent === root.manualView) {
                view.objectName = "authpage.manual";
                view.isLoading = Qt.binding(function () { return root.authPending || root.signed; });
                view.backClicked.connect(function () { root.view = "choice"; });
                view.signInClicked.connect(function () {
                    root.auth({
                        "host_ip": view.ip,
                        "port": parseInt(view.port),
                        "code": view.code
                    }, true);
                });
            }
        }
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
                // The upper half of the screen, or as much as the lines of large text need.
                height: Math.max(choice.height / 2, implicitHeight)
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
}
