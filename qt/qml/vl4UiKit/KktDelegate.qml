import QtQuick
import QtQuick.Controls.Basic

// One fiscal register of this terminal: its model, legal entity and connection in the header;
// the shift and service buttons and the register's, fiscal drive's and operator's figures in the
// body. The list adds the register's uuid to the buttons' requests.
DeviceCardFrame {
    id: root

    required property string configurationVersion
    required property string deviceModel
    required property string ffdVersion
    required property string firmwareVersion
    required property bool fnContainsKeysUpdaterServerUri
    required property bool fnCriticalError
    required property string fnError
    required property string fnFfdVersion
    required property string fnLivePhase
    required property bool fnMemoryOverflow
    required property bool fnNeedReplacement
    required property string fnNumber
    required property string fnNumberOfRegistrations
    required property bool fnOfdTimeout
    required property string fnRegistrationsRemaining
    required property bool fnResourceExhausted
    required property string fnStateDescription
    required property var fnValidityDate
    required property string fnVersion
    required property int index
    required property bool isBusy
    required property bool isConnected
    required property int lastSuccessConnectionAt
    required property string legalEntityName
    required property int modelCode
    required name
    required property string networkError
    required property int notSentCount
    required property string ofdError
    required property string ofdName
    required property int receiptLineLength
    required property int receiptLineLengthPix
    required property string registrationNumber
    required property string serialNumber
    required property string shiftStateName
    required property string type
    required property string uuid

    property bool isShiftOpen: shiftStateName === "opened" || shiftStateName === "expired"

    function shiftStateNameFormat(shiftStateName) {
        switch (shiftStateName) {
        case "opened": return qsTr("Открыта")
        case "closed": return qsTr("Закрыта")
        case "expired": return qsTr("Смена истекла")
        }
        return shiftStateName
    }

    function dateTimeText(seconds) {
        return new Date(Number(seconds) * 1000).toLocaleString(Qt.locale(), "hh:mm dd.MM.yyyy")
    }

    signal editClicked(string uuid)
    signal removeClicked(string uuid)
    signal openShiftClicked()
    signal closeShiftClicked()
    signal ofdDiagnosticsClicked()
    signal xReportClicked()
    signal massOperationClicked()
    signal syncTime()

    iconSource: "qrc:/vl4uikit/icons/terminal-gray.svg"
    standardLeftGroup: false
    expansionGated: false
    bodyEndSpacer: false
    rightGroupSpacing: 0
    actionRowHeight: DpiSettings.scaling(48)
    onEditRequested: editClicked(uuid)
    onRemoveRequested: removeClicked(uuid)
    infoRows: [
        { "key": qsTr("Состояние смены"), "value": shiftStateNameFormat(shiftStateName),
          "colorText": shiftStateName === "expired" ? Theme.colorRed : Theme.colorTextPrimary },
        { "key": qsTr("Заводской номер ККТ"), "value": serialNumber },
        { "key": qsTr("Номер фискального накопителя"), "value": fnNumber },
        { "key": qsTr("Версия фискального накопителя"), "value": fnVersion },
        { "key": qsTr("Версия конфигурации ККТ"), "value": configurationVersion },
        { "key": qsTr("Версия ФФД"), "value": ffdVersion },
        { "key": qsTr("Версия ФФД фискального накопителя"), "value": fnFfdVersion },
        { "key": qsTr("Количество проведенных регистраций"), "value": fnNumberOfRegistrations },
        { "key": qsTr("Количество оставшихся регистраций"), "value": fnRegistrationsRemaining },
        { "key": qsTr("Срок действия фискального накопителя"), "value": dateTimeText(fnValidityDate),
          "visible": Number(fnValidityDate) > 0 },
        { "key": qsTr("Регистрационный номер"), "value": registrationNumber },
        { "key": qsTr("ОФД"), "value": ofdName },
        { "key": qsTr("Последнее соединение с ОФД"), "value": dateTimeText(lastSuccessConnectionAt),
          "visible": lastSuccessConnectionAt > 0 },
        { "key": qsTr("Количество неотправленных документов"), "value": String(notSentCount) },
        { "key": qsTr("Ошибки сети"), "value": networkError },
        { "key": qsTr("Ошибки ОФД"), "value": ofdError },
        { "key": qsTr("Ошибки ФН"), "value": fnError }
    ]

    actionButtons: [
        TextButton {
            objectName: "kkt.open_shift_button"
            size: "xs"
            type: "secondary"
            text: qsTr("Открыть смену")
            visible: !root.isShiftOpen
            onClicked: root.openShiftClicked()
        },
        TextButton {
            objectName: "kkt.close_shift_button"
            size: "xs"
            type: "attention"
            text: qsTr("Закрыть смену")
            visible: root.isShiftOpen
            onClicked: root.closeShiftClicked()
        },
        TextButton {
            objectName: "kkt.ofd_diagnostics_button"
            size: "xs"
            type: "primary"
            text: qsTr("Диагностика ОФД")
            onClicked: root.ofdDiagnosticsClicked()
        },
        TextButton {
            objectName: "kkt.x_report_button"
            size: "xs"
            type: "primary"
            text: qsTr("X-отчет")
            onClicked: root.xReportClicked()
        },
        TextButton {
            objectName: "kkt.mass_operation_button"
            size: "xs"
            type: "primary"
            text: qsTr("Массовые операции")
            onClicked: root.massOperationClicked()
        },
        TextButton {
            objectName: "kkt.sync_time_button"
            size: "xs"
            type: "secondary"
            text: qsTr("Синхронизировать время")
            visible: !root.isShiftOpen
            onClicked: root.syncTime()
        }
    ]

    Row {
        id: leftGroup
        width: root.width - DpiSettings.scaling(150)
        height: root.shortHeight

        Item { width: DpiSettings.scaling(8); height: 1 }

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: DpiSettings.scaling(20)
            height: DpiSettings.scaling(20)
            sourceSize: Qt.size(width, height)
            source: root.iconSource
        }

        Item { width: DpiSettings.scaling(8); height: 1 }

        Label {
            objectName: "kkt.name"
            y: leftGroup.height / 2 - height / 2
            verticalAlignment: Text.AlignVCenter
            text: root.name
            textFormat: Text.PlainText
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.bold: true
        }

        Item { width: DpiSettings.scaling(16); height: 1 }

        Label {
            objectName: "kkt.model"
            y: leftGroup.height / 2 - height / 2
            text: root.deviceModel
            textFormat: Text.PlainText
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(14)
            font.bold: true
        }

        Item {
            width: Math.max(0, leftGroup.width - x - legalEntityBadge.width - DpiSettings.scaling(100))
            height: 1
        }

        VLBadge {
            id: legalEntityBadge
            objectName: "kkt.legal_entity_badge"
            anchors.verticalCenter: parent.verticalCenter
            size: "m"
            type: "info"
            text: root.legalEntityName
            visible: root.legalEntityName !== ""
        }

        Item { width: DpiSettings.scaling(16); height: 1 }

        VLBadge {
            objectName: "kkt.connection_badge"
            anchors.verticalCenter: parent.verticalCenter
            size: "m"
            type: root.isConnected ? "secondary" : "attention"
            text: root.isConnected ? qsTr("Подключен") : qsTr("Не подключен")
        }
    }
}
