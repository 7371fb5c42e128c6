pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic

// A stack of notification cards: a feed of cards that leave by themselves, or
// (isShowAllNotifications) the full list that stays until the owner clears it.
ListView {
    id: root

    property bool isShowAllNotifications: false
    readonly property int notifyTtlMs: 10 * 60 * 1000
    // Source of the current time; tests put a fixed clock here.
    property var clock: function () { return new Date() }

    readonly property var stripColors: [Theme.colorGreen, Theme.colorRed, Theme.colorBrand, Theme.colorOrange]
    readonly property var kindIcons: ["qrc:/vl4uikit/icons/access-green.svg", "qrc:/vl4uikit/icons/error-red.svg",
                                      "qrc:/vl4uikit/icons/info-blue.svg", "qrc:/vl4uikit/icons/attention-orange.svg"]
    readonly property var kindNames: ["access", "error", "information", "attention"]

    function stringByType(type) {
        if (type >= 0 && type < kindNames.length)
            return kindNames[type]
        return undefined
    }

    function addNotify(type, message) {
        const now = clock()
        for (let i = ownModel.count - 1; i >= 0; --i) {
            const stamp = ownModel.get(i).timestamp
            if (stamp && now.getTime() - stamp > notifyTtlMs)
                ownModel.remove(i)
        }
        ownModel.append({
            "type": stringByType(type) ?? "",
            "text": String(message),
            "date": Qt.formatTime(now, "hh:mm"),
            "timestamp": now.getTime()
        })
    }

    clip: true
    spacing: DpiSettings.scaling(8)
    width: DpiSettings.scaling(356)
    height: parent && contentHeight > parent.height - DpiSettings.scaling(100) ? parent.height : contentHeight
    model: ownModel

    ListModel {
        id: ownModel
    }

    delegate: SwipeDelegate {
        id: card
        required property int index
        required property var model
        readonly property int kind: root.kindNames.indexOf(model.type)
        property bool removing: false

        function removeRow() {
            if (removing || index < 0 || index >= root.model.count)
                return
            root.model.remove(index)
        }

        clip: true
        width: root.width
        height: messageLabel.contentHeight + timeLabel.contentHeight + DpiSettings.scaling(32)
        padding: 0
        text: ""
        swipe.enabled: false

        background: Rectangle {
            color: Theme.colorBackgroundAdditive
            radius: DpiSettings.scaling(8)

            RoundedRectangle {
                width: DpiSettings.scaling(4)
                height: parent.height
                topLeftRadius: DpiSettings.scaling(8)
                bottomLeftRadius: DpiSettings.scaling(8)
                color: card.kind >= 0 ? root.stripColors[card.kind] : "transparent"
            }
        }

        contentItem: Item {}

        Image {
            x: DpiSettings.scaling(26)
            width: DpiSettings.scaling(32)
            height: DpiSettings.scaling(32)
            anchors.verticalCenter: parent.verticalCenter
            source: card.kind >= 0 ? root.kindIcons[card.kind] : ""
        }

        Column {
            x: DpiSettings.scaling(70)
            y: DpiSettings.scaling(16)
            width: root.width - DpiSettings.scaling(70) - DpiSettings.scaling(20)
            height: DpiSettings.scaling(32)
            spacing: DpiSettings.scaling(4)

            // Messages carry texts from outside: plain text, no markup.
            Label {
                id: messageLabel
                objectName: "notify.message"
                width: parent.width
                text: card.model.text
                textFormat: Text.PlainText
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(14)
                font.weight: Font.DemiBold
                wrapMode: Text.WordWrap
                verticalAlignment: Text.AlignVCenter
            }

            Label {
                id: timeLabel
                width: parent.width
                text: card.model.date
                textFormat: Text.PlainText
                color: Theme.colorTextSecondary
                font.pixelSize: DpiSettings.fontScaling(12)
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignVCenter
            }
        }

        MouseArea {
            id: dragArea
            objectName: "notify.drag_area"
            anchors.fill: parent
            enabled: !root.isShowAllNotifications
            visible: enabled
            drag.target: card
            drag.axis: Drag.XAxis
            onReleased: {
                if (card.x > card.width / 2 || card.x < -card.width / 2) {
                    card.removeRow()
                } else {
                    motion.from = card.x
                    motion.to = 0
                    motion.property = "x"
                    motion.start()
                }
            }
        }

        ImageButton {
            objectName: "notify.close_button"
            size: "xxs"
            type: "clear"
            source: "qrc:/vl4uikit/icons/closes-gray.svg"
            y: DpiSettings.scaling(4)
            x: card.width - width - DpiSettings.scaling(4)
            enabled: !root.isShowAllNotifications
            visible: enabled
            onClicked: card.removeRow()
        }

        Timer {
            objectName: "notify.life_timer"
            interval: 5000
            repeat: false
            running: !root.isShowAllNotifications
            onTriggered: card.removeRow()
        }

        PropertyAnimation {
            id: motion
            target: card
            duration: 500
            easing.type: Easing.InOutQuad
        }

        onVisibleChanged: {
            if (visible) {
                motion.from = 0
                motion.to = 1
                motion.property = "opacity"
                motion.start()
            }
        }

        ListView.onRemove: removal.start()

        SequentialAnimation {
            id: removal
            PropertyAction { target: card; property: "removing"; value: true }
            PropertyAction { target: card; property: "ListView.delayRemove"; value: true }
            NumberAnimation { target: card; property: "opacity"; to: 0; duration: 500 }
            PropertyAction { target: card; property: "ListView.delayRemove"; value: false }
        }
    }
}
