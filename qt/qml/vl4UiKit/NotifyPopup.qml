import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic

// The full list of notifications, newest on top, counting what came since it
// was last opened.
Popup {
    id: root

    property int notificationsCount: 0
    // Source of the current time; tests put a fixed clock here.
    property var clock: function () { return new Date() }

    function stringByType(type) {
        return notifyList.stringByType(type)
    }

    function addNotify(type, message) {
        const now = clock()
        popupModel.insert(0, {
            "type": stringByType(type) ?? "",
            "text": String(message),
            "date": Qt.formatTime(now, "hh:mm")
        })
        notificationsCount += 1
    }

    closePolicy: Popup.CloseOnPressOutside
    padding: 0
    width: DpiSettings.scaling(356)
    height: (parent ? parent.height : 0) - y - DpiSettings.scaling(12)
    background: Item {}

    onOpened: notificationsCount = 0

    ListModel {
        id: popupModel
    }

    contentItem: Item {
        NotifyView {
            id: notifyList
            isShowAllNotifications: true
            y: DpiSettings.scaling(12)
            width: root.width
            height: root.height - y
            model: popupModel
        }
    }
}
