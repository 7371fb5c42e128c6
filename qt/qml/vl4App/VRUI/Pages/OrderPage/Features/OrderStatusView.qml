pragma ComponentBehavior: Bound
import QtQuick
import vl4UiKit
import vl4App

// The row of status chips over the order list: "Все" first, then one chip per active status
// with its number of orders. A tap makes the chip current and reports the status's key ("" for
// "Все"); the row scrolls sideways when the chips do not fit.
Flickable {
    id: root

    property int allOrderCount: 0
    // -1 while "Все" is current, else the row of the current status chip.
    property int currentIndex: 0
    property alias model: chips.model

    signal clicked(string name)

    // Makes the chip of the status key current without reporting it, as when a new list shows a
    // filter chosen earlier. Answers whether the status has a chip.
    function selectStatus(key) {
        for (let i = 0; i < chips.count; ++i) {
            const chip = chips.itemAt(i)
            if (chip && chip.statusKey === key) {
                root.currentIndex = i
                Qt.callLater(root.showChip, i)
                return true
            }
        }
        return false
    }

    function showChip(i) {
        const chip = chips.itemAt(i)
        if (chip)
            Utils.ensureItemVisible(root, chip, chips.x)
    }

    clip: true
    height: DpiSettings.scaling(40)
    width: parent ? parent.width : 0
    contentWidth: row.width
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentWidth > width

    Row {
        id: row
        height: root.height
        spacing: DpiSettings.scaling(2)

        VLChip {
            objectName: "orderstatusview.all"
            statusName: qsTr("Все")
            count: root.allOrderCount
            color: "transparent"
            height: row.height
            isCurrentItem: root.currentIndex === -1
            onClicked: {
                root.currentIndex = -1
                root.clicked("")
                root.contentX = 0
            }
        }

        VLChipsView {
            id: chips
            objectName: "orderstatusview.chips"
            interactive: false
            height: row.height
            currentIndex: root.currentIndex >= 0 ? root.currentIndex : -1
            delegate: ModelChipDelegate {
                id: chip
                height: row.height
                isCurrentItem: root.currentIndex === chip.index
                onClicked: {
                    root.currentIndex = chip.index
                    root.clicked(chip.statusKey)
                    Utils.ensureItemVisible(root, chip, chips.x)
                }
            }
        }
    }

    Component.onCompleted: root.currentIndex = -1
}
