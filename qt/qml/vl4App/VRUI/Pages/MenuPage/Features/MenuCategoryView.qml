pragma ComponentBehavior: Bound
import QtQuick
import vl4UiKit
import vl4App

// The category tiles above the dish grid. Cells are as high as the dish cells, so that categories
// and dishes run on as one grid; the grid is as tall as its content and scrolls with the page.
GridView {
    id: root

    required property int columnCount
    required property int nameLineCount
    readonly property int gap: 2

    signal clicked(int menuId)

    width: parent ? parent.width : 0
    height: contentHeight
    interactive: false
    leftMargin: 0
    rightMargin: 0
    cellWidth: width / Math.max(1, columnCount)
    // Large text on a small interface makes a tile's lines higher than their design units: the
    // tile grows by the difference, so that its picture area keeps its room.
    readonly property real lineGrowth: Math.max(0, lineProbe.implicitHeight - DpiSettings.scaling(20))
    cellHeight: cellWidth * 0.56 + DpiSettings.scaling(34) + nameLineCount * DpiSettings.scaling(20)
                + (nameLineCount + 1) * lineGrowth

    Text {
        id: lineProbe
        visible: false
        text: "0"
        font.pixelSize: DpiSettings.fontScaling(14)
    }

    delegate: CategoryDelegate {
        id: tile
        width: root.cellWidth - DpiSettings.scaling(root.gap)
        height: root.cellHeight - DpiSettings.scaling(root.gap)
        nameLineCount: root.nameLineCount
        onClicked: root.clicked(tile.menuId)
    }
}
