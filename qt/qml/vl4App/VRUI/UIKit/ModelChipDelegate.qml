import QtQuick
import vl4UiKit

// One row of a status model shown as a chip: dot in the row's colour, its title and its count.
// The chips view gives index and model; the user sets the height, isCurrentItem and onClicked.
VLChip {
    id: root

    required property int index
    required property var model

    readonly property int statusId: root.model.idRole !== undefined ? root.model.idRole : 0
    readonly property string statusKey: root.model.nameRole !== undefined ? root.model.nameRole : ""

    color: root.model.colorRole !== undefined ? root.model.colorRole : "transparent"
    count: root.model.orderCountRole !== undefined ? root.model.orderCountRole : 0
    statusName: root.model.textRole !== undefined ? root.model.textRole : ""
}
