import QtQuick

// The result of one check of an item's marking code, as a coloured pill.
VLBadge {
    id: root

    property string beforeText: ""
    property bool oism: false
    property string status: ""

    function chzText() {
        switch (status) {
        case "success": return qsTr("Разрешено")
        case "pending": return qsTr("Ожидает проверки")
        case "pending_scan": return qsTr("Ожидает сканирования")
        case "error": return qsTr("Ошибка")
        case "blocked": return qsTr("Запрещено")
        case "cancel": return qsTr("Отменена")
        default: return qsTr("unknown")
        }
    }

    function oismText() {
        switch (status) {
        case "success": return qsTr("M+")
        case "pending": return qsTr("Ожидает проверки")
        case "pending_scan": return qsTr("Ожидает сканирования")
        case "error": return qsTr("Ошибка")
        case "blocked": return qsTr("M-")
        case "cancel": return qsTr("Не проверено")
        case "decision": return qsTr("M")
        default: return qsTr("unknown")
        }
    }

    beforeIcon: oism ? "" : "qrc:/vl4uikit/icons/chz-logo-white.svg"
    size: "s"
    text: beforeText + (oism ? oismText() : chzText())
    type: {
        switch (status) {
        case "success": return "secondary"
        case "pending":
        case "pending_scan":
        case "decision": return "warning"
        case "cancel": return "default"
        default: return "attention"
        }
    }
}
