import QtQuick
import vl4UiKit

// The EGAIS check of an alcohol item as a small pill: passed, failed, sale blocked or waiting.
VLBadge {
    id: root

    property string beforeText: ""
    property string status: ""

    size: "s"
    text: {
        switch (status) {
        case "success": return beforeText + qsTr("Успешно")
        case "error": return beforeText + qsTr("Ошибка")
        case "blocked": return beforeText + qsTr("Продажа заблокирована")
        case "pending": return beforeText + qsTr("Ожидает проверки")
        default: return beforeText + qsTr("Неизвестный статус")
        }
    }
    type: {
        switch (status) {
        case "success": return "secondary"
        case "error":
        case "pending": return "warning"
        default: return "attention"
        }
    }
}
