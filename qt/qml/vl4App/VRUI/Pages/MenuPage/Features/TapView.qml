pragma ComponentBehavior: Bound
import QtQuick
import vl4UiKit
import vl4App

// The taps that hold the draught item being added, three to a row. The grid is as tall as its
// tiles and scrolls with the page around it; a touched tile is handed over whole, as it carries
// its keg's record.
GridView {
    id: root

    property string currency: ""

    signal selectKegTapClicked(var data)

    width: parent ? parent.width : 0
    height: contentHeight
    interactive: false
    leftMargin: 0
    rightMargin: 0
    bottomMargin: DpiSettings.scaling(8)
    cellWidth: width / 3
    cellHeight: cellWidth

    delegate: TapDelegate {
        id: tile
        onSelectClicked: root.selectKegTapClicked(tile)
    }
}
