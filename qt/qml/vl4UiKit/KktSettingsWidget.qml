import QtQuick
import QtQuick.Controls.Basic

// The fiscal-register section of a settings screen: the register list, one register's settings
// form, its exchange diagnostics and the command queue, one page at a time in a stack. The pages
// are made once and kept; the host does the work: registers are created, edited, saved and
// removed through `crud`, every other request leaves as a signal with the register's uuid.
Item {
    id: root

    required property var crud
    required property var devicesModel
    required property var remoteDevicesModel
    required property var settingsModel
    required property var taskModel

    readonly property alias stack: stack
    readonly property alias diagnosticsPage: diagnosticsPage
    readonly property alias settingsPage: settingsPage
    readonly property alias taskPage: taskPage

    signal openShiftClicked(string uuid)
    signal closeShiftClicked(string uuid)
    signal xReportClicked(string uuid)
    signal syncTime(string uuid)
    signal massOperationClicked(string uuid)
    signal ofdDiagnosticsClicked(string uuid, var next)
    signal taskManagerClicked()
    signal repeatTaskClicked(string uuid)

    // Brings a page to the top: pushed when it is not in the stack, uncovered when it lies lower,
    // so that no page is ever in the stack twice.
    function showPage(page) {
        if (stack.currentItem === page)
            return;
        if (stack.find(item => item === page) !== null)
            stack.pop(page);
        else
            stack.push(page);
    }

    enabled: !(crud && crud.busy)

    StackView {
        id: stack
        objectName: "kktsettings.stack"
        anchors.fill: parent
        clip: true
        initialItem: listPage
    }

    KktsView {
        id: listPage
        objectName: "kktsettings.list"
        model: root.devicesModel
        remoteModel: root.remoteDevicesModel
        onAddClicked: root.crud.add()
        onEditClicked: uuid => root.crud.edit(uuid)
        onRemoveClicked: (uuid, name) => {
            removeDialog.uuid = uuid;
            removeDialog.name = name;
            removeDialog.open();
        }
        onOpenShiftClicked: uuid => root.openShiftClicked(uuid)
        onCloseShiftClicked: uuid => root.closeShiftClicked(uuid)
        onXReportClicked: uuid => root.xReportClicked(uuid)
        onSyncTime: uuid => root.syncTime(uuid)
        onMassOperationClicked: uuid => root.massOperationClicked(uuid)
        // The host answers with the diagnostics as JSON text whenever it has them. Text that is
        // not JSON throws back to the host's call and leaves the page as it was.
        onOfdDiagnosticsClicked: uuid => root.ofdDiagnosticsClicked(uuid, function(answer) {
            diagnosticsPage.ofdData = JSON.parse(answer);
            root.showPage(diagnosticsPage);
        })
        onTaskManagerClicked: {
            root.taskManagerClicked();
            root.showPage(taskPage);
        }
    }

    KktsDiagnosticsView {
        id: diagnosticsPage
        objectName: "kktsettings.diagnostics"

        property var ofdData: ({})

        function field(key) {
            return ofdData === null || ofdData === undefined ? undefined : ofdData[key];
        }
        function number(key) {
            const value = Number(field(key));
            return field(key) === null || field(key) === undefined || !isFinite(value) ? 0 : Math.trunc(value);
        }
        function text(key) {
            const value = field(key);
            return value === null || value === undefined ? "" : String(value);
        }

        visible: false
        width: stack.width
        height: stack.height
        dataForSendIsEmpty: field("dataForSendIsEmpty") === true
        documentNumber: number("documentNumber")
        fnCode: number("fnCode")
        fnCommandCode: number("fnCommandCode")
        fnDescription: text("fnDescription")
        lastSuccessConnectionDateTime: text("lastSuccessConnectionDateTime")
        lastSuccessKeysUpdate: text("lastSuccessKeysUpdate")
        networkCode: number("networkCode")
        networkDescription: text("networkDescription")
        notSentCount: number("notSentCount")
        notSentFirstDocDateTime: text("notSentFirstDocDateTime")
        notSentFirstDocNumber: number("notSentFirstDocNumber")
        ofdCode: number("ofdCode")
        ofdDescription: text("ofdDescription")
        onBackClicked: stack.pop()
    }

    DeviceSettingsView {
        id: settingsPage
        objectName: "kktsettings.settings"
        model: root.settingsModel
        onBackClicked: {
            root.crud.stopUpdateSettings();
            stack.pop();
        }
        onSaveClicked: needCheck => root.crud.save(needCheck)
    }

    KktTaskManagerWidget {
        id: taskPage
        objectName: "kktsettings.tasks"
        visible: false
        model: root.taskModel
        onBackClicked: stack.pop(null)
        onRepeatTaskClicked: uuid => root.repeatTaskClicked(uuid)
    }

    StatusDialog {
        id: removeDialog
        objectName: "settingspage.status_dialog"

        property string uuid: ""
        property string name: ""

        // A popup lives outside the widget's items: it follows the host's busy state itself.
        enabled: root.enabled
        text: qsTr("Вы действительно хотите удалить %1?").arg(name)
        acceptText: qsTr("Удалить")
        acceptType: "attention"
        isError: true
        onAccepted: {
            root.crud.remove(uuid);
            close();
        }
        onRejected: close()
    }

    Connections {
        target: root.crud
        ignoreUnknownSignals: true

        function onSettingsRequested(title) {
            settingsPage.title = title;
            root.showPage(settingsPage);
        }

        function onCloseSettingsRequested() {
            if (stack.currentItem === settingsPage)
                stack.pop();
        }
    }
}
