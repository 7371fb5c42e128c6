import QtQuick
import QtQuick.Controls.Basic

// The collapsible card the device cards share: a header strip with the device's icon, name and
// badges, the edit and remove buttons and the arrow, and a body of action buttons and key/value
// rows that a tap on the header shows or hides. The cards fill its slots and re-emit its requests
// with what their own signals carry.
Item {
    id: root

    // Header badges (VLBadge, size "m") at the start of the right group, and the body's buttons.
    property alias badges: badgeRow.data
    property alias actionButtons: actionRow.data
    property bool bodyEndSpacer: true
    property bool colorTextHonoured: true
    property bool editable: true
    property bool expansionGated: true
    // A card may fix the height of its action row (-1: as high as its tallest visible button).
    property real actionRowHeight: -1
    property string iconSource: ""
    // Rows {key, value, colorText?, visible?}; a row whose visible is false takes no room.
    property var infoRows: []
    readonly property bool isAvailableFull: (infoRows && infoRows.length > 0) || actionRow.height > 0
    readonly property bool canExpand: !expansionGated || isAvailableFull
    property bool isFullShow: false
    property string name: ""
    // A card with a header of its own lays out its left group itself.
    property bool standardLeftGroup: true
    property real rightGroupSpacing: DpiSettings.scaling(8)
    readonly property int shortHeight: DpiSettings.scaling(44)

    signal editRequested()
    signal removeRequested()

    width: parent ? parent.width : 0
    height: isFullShow ? shortHeight + body.height : shortHeight
    clip: true

    Behavior on height {
        NumberAnimation {}
    }

    MouseArea {
        objectName: "devicecard.header_area"
        width: root.width
        height: root.shortHeight
        cursorShape: Qt.PointingHandCursor
        enabled: root.canExpand
        visible: root.canExpand
        onClicked: root.isFullShow = !root.isFullShow
    }

    Row {
        x: DpiSettings.scaling(8)
        width: root.width
        height: root.shortHeight
        spacing: DpiSettings.scaling(8)
        visible: root.standardLeftGroup

        Image {
            objectName: "devicecard.icon"
            anchors.verticalCenter: parent.verticalCenter
            width: DpiSettings.scaling(20)
            height: DpiSettings.scaling(20)
            sourceSize: Qt.size(width, height)
            source: root.iconSource
        }

        Label {
            objectName: "devicecard.name"
            height: root.shortHeight
            verticalAlignment: Text.AlignVCenter
            text: root.name
            textFormat: Text.PlainText
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.bold: true
        }
    }

    Row {
        id: rightRow
        x: root.width - width - DpiSettings.scaling(8)
        height: root.shortHeight
        spacing: root.rightGroupSpacing

        Row {
            id: badgeRow
            objectName: "devicecard.badges"
            anchors.verticalCenter: parent.verticalCenter
            spacing: DpiSettings.scaling(8)
            visible: visibleChildren.length > 0
        }

        Item {
            width: DpiSettings.scaling(16)
            height: 1
            visible: badgeRow.visible
        }

        ImageButton {
            objectName: "devicecard.edit_button"
            anchors.verticalCenter: parent.verticalCenter
            size: "xs"
            source: Theme.isDark ? "qrc:/vl4uikit/icons/pen-white.svg" : "qrc:/vl4uikit/icons/pen-gray.svg"
            visible: root.editable
            onClicked: root.editRequested()
        }

        ImageButton {
            objectName: "devicecard.remove_button"
            anchors.verticalCenter: parent.verticalCenter
            size: "xs"
            type: "attention"
            source: Theme.isDark ? "qrc:/vl4uikit/icons/trash-white.svg" : "qrc:/vl4uikit/icons/trash-gray.svg"
            visible: root.editable
            onClicked: root.removeRequested()
        }

        Item {
            width: DpiSettings.scaling(32)
            height: root.shortHeight

            Image {
                objectName: "devicecard.arrow"
                anchors.verticalCenter: parent.verticalCenter
                width: DpiSettings.scaling(24)
                height: DpiSettings.scaling(24)
                sourceSize: Qt.size(width, height)
                source: "qrc:/vl4uikit/icons/arrow-down-blue.svg"
                antialiasing: true
                mipmap: true
                autoTransform: true
                visible: root.canExpand
                rotation: root.isFullShow ? 180 : 0

                Behavior on rotation {
                    NumberAnimation { duration: 150 }
                }
            }
        }
    }

    Column {
        id: body
        objectName: "devicecard.body"
        x: DpiSettings.scaling(8)
        y: root.shortHeight
        width: root.width - DpiSettings.scaling(16)

        Item {
            width: 1
            height: DpiSettings.scaling(8)
        }

        Row {
            id: actionRow
            objectName: "devicecard.actions"
            width: body.width
            spacing: DpiSettings.scaling(8)
            height: root.actionRowHeight >= 0 ? root.actionRowHeight : implicitHeight
        }

        Repeater {
            model: root.infoRows

            Item {
                id: infoRow
                required property var modelData

                objectName: "devicecard.info_row"
                width: body.width
                height: content.height
                visible: modelData.visible !== false

                Row {
                    id: content
                    width: infoRow.width
                    topPadding: DpiSettings.scaling(12)
                    bottomPadding: DpiSettings.scaling(12)

                    Label {
                        objectName: "devicecard.info_key"
                        width: DpiSettings.scaling(400)
                        text: infoRow.modelData.key
                        textFormat: Text.PlainText
                        color: Theme.colorTextSecondary
                        font.pixelSize: DpiSettings.fontScaling(14)
                    }

                    Label {
                        objectName: "devicecard.info_value"
                        anchors.verticalCenter: parent.verticalCenter
                        width: content.width - DpiSettings.scaling(400)
                        text: infoRow.modelData.value === undefined || infoRow.modelData.value === null
                              ? "" : String(infoRow.modelData.value)
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: root.colorTextHonoured && infoRow.modelData.colorText
                               ? infoRow.modelData.colorText : Theme.colorTextPrimary
                        font.pixelSize: DpiSettings.fontScaling(14)
                    }
                }

                VLDivider {
                    y: content.height
                    width: infoRow.width
                    height: 1
                }
            }
        }

        Item {
            width: 1
            height: DpiSettings.scaling(8)
            visible: root.bodyEndSpacer
        }
    }

    VLDivider {
        y: root.shortHeight - 1
        width: root.width
        height: 1
    }
}
