pragma ComponentBehavior: Bound
import QtQuick

// A row of status chips made from a model with colorRole, idRole, orderCountRole and textRole.
Flickable {
    id: root

    property alias count: repeater.count
    property int currentIndex: 0
    property alias delegate: repeater.delegate
    property var model
    property int spacing: DpiSettings.scaling(2)

    signal clicked(var id)

    function itemAt(i) {
        return repeater.itemAt(i)
    }

    height: DpiSettings.scaling(40)
    width: row.width
    contentWidth: row.width
    contentHeight: height

    Row {
        id: row
        height: root.height
        clip: true
        spacing: root.spacing

        Repeater {
            id: repeater
            objectName: "repeater"
            model: root.model
            delegate: VLChip {
                required property int index
                required property var colorRole
                required property var idRole
                required property var orderCountRole
                required property var textRole

                color: colorRole
                count: parseInt(orderCountRole)
                statusName: String(textRole)
                height: row.height
                isCurrentItem: root.currentIndex === index
                onClicked: {
                    root.currentIndex = index
                    root.clicked(idRole)
                }
            }
        }
    }
}
