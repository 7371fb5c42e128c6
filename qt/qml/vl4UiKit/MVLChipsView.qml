pragma ComponentBehavior: Bound
import QtQuick

// A wrapping flow of status chips, one per model row; one chip is current.
Flow {
    id: root

    readonly property alias count: repeater.count
    property int currentIndex: 0
    property alias delegate: repeater.delegate
    property var model

    signal clicked(var id)

    function itemAt(i) {
        return repeater.itemAt(i)
    }

    spacing: DpiSettings.scaling(8)
    width: parent ? parent.width : 0

    Repeater {
        id: repeater
        objectName: "repeater"
        model: root.model
        delegate: VLChip {
            id: chip
            required property int index
            required property var idRole
            required property var textRole
            required property var colorRole
            required property var orderCountRole
            color: colorRole
            count: orderCountRole
            statusName: textRole
            height: DpiSettings.scaling(40)
            isCurrentItem: root.currentIndex === index
            onClicked: {
                root.currentIndex = chip.index
                root.clicked(chip.idRole)
            }
        }
    }
}
