import QtQuick
import vl4UiKit

// The fiscal register's marking-code check in the register's own short marks.
VLBadge {
    id: root

    property string beforeText: ""
    property string status: ""

    size: "s"
    text: {
        switch (status) {
        case "success": return beforeText + qsTr("M+")
        case "pending": return beforeText + qsTr("Ожидает проверки")
        case "error": return beforeText + qsTr("Ошибка")
        case "blocked": return beforeText + qsTr("M-")
        case "decision": return beforeText + qsTr("M")
        default: return beforeText + qsTr("unknown")
        }
    }
    type: {
        switch (status) {
        case "success": return "secondary"
        case "pending":
        case "decision": return "warning"
        default: return "attention"
        }
    }
}
