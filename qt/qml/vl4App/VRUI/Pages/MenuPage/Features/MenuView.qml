pragma ComponentBehavior: Bound
import QtQuick
import vl4UiKit
import vl4App

// The dish grid of the menu page. A touch on a tile asks to add the dish, the heart toggles the
// favourite mark, and the details go to the dish's information dialog, which the grid owns.
//
// The grid is as tall as its content and scrolls with the page. Laid out whole, it would make a
// tile for every dish before the first frame (seconds for a menu of thousands), so when it lies in
// a scrolling area (`scroller`) it makes tiles only for the rows inside the area's window, plus
// the cache buffer: the display margins are set negative to cut off what lies above and below.
GridView {
    id: root

    required property int columnCount
    required property string currency
    property bool favoriteStopListButtonVisible: false
    required property int nameLineCount
    readonly property int gap: 3
    // Made on the first request for a dish's details: most visits to the menu never ask.
    readonly property MenuItemInfoDialog infoDialog: made.infoDialog
    // The scrolling area the grid lies in; none: the grid makes every tile.
    property Flickable scroller: null
    // The area's window in the grid's own coordinates: the top and how much of the grid lies
    // above and below it.
    readonly property real windowTop: {
        if (!scroller)
            return 0
        // Named so that the window follows the scrolling and the grid's own place in the content.
        void (scroller.contentY + scroller.height + root.y + (root.parent ? root.parent.y : 0))
        return root.mapFromItem(scroller, 0, 0).y
    }
    readonly property real cutAbove: scroller ? Math.min(Math.max(windowTop, 0), height) : 0
    readonly property real cutBelow: scroller ? Math.min(Math.max(height - windowTop - scroller.height, 0), height) : 0

    signal addMenuClicked(var data, int menuId, string saleSpecification)
    signal addFavoriteClicked(var data)
    signal changeStopListClicked(var data)

    // Copied once: the open dialog keeps what the tile showed when it was asked for.
    function openInfo(tile) {
        if (!made.infoDialog)
            made.infoDialog = infoDialogComponent.createObject(root)
        const dialog = made.infoDialog
        dialog.description = tile.description
        dialog.compound = tile.compound
        dialog.allergens = tile.allergens
        dialog.menuId = tile.menuId
        dialog.name = tile.name
        dialog.isFavorite = tile.isFavorite
        dialog.isStopped = tile.isStopped
        dialog.fat = Number(tile.fat) || 0
        dialog.protein = Number(tile.protein) || 0
        dialog.carbohydrate = Number(tile.carbohydrate) || 0
        dialog.image = tile.image
        dialog.iconColor = tile.iconColor
        dialog.icon = tile.icon
        dialog.kilocalories = Number(tile.kilocalories) || 0
        dialog.open()
    }

    function addRequest(tile) {
        const request = {
            "menu_id": tile.menuId,
            "measurement": tile.measurement,
            "is_bulk": tile.isBulk,
            "is_mod": tile.isMod,
            "sale_specification": tile.saleSpecification,
            "payment_object": tile.paymentObjectCode
        }
        if (tile.haveDiscount) {
            request["have_discount"] = true
            request["n_plus_one_qtys"] = tile.nPlusOneQuantitys
        }
        return request
    }

    objectName: "repeater"
    width: parent ? parent.width : 0
    height: contentHeight
    interactive: false
    leftMargin: 0
    rightMargin: 0
    displayMarginBeginning: -Math.floor(cutAbove)
    displayMarginEnd: -Math.floor(cutBelow)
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
        font.weight: Font.DemiBold
    }

    delegate: MenuDelegate {
        id: tile

        required property bool haveDiscount
        required property var nPlusOneQuantitys

        width: root.cellWidth - DpiSettings.scaling(root.gap)
        height: root.cellHeight - DpiSettings.scaling(root.gap)
        currency: root.currency
        enabledFavoriteButton: root.favoriteStopListButtonVisible
        nameLineCount: root.nameLineCount
        onAddClicked: root.addMenuClicked(root.addRequest(tile), tile.menuId, tile.saleSpecification)
        onLikeClicked: root.addFavoriteClicked({ "menu_id": tile.menuId })
        onInfoClicked: root.openInfo(tile)
    }

    QtObject {
        id: made
        property MenuItemInfoDialog infoDialog: null
    }

    Component {
        id: infoDialogComponent
        MenuItemInfoDialog {
            id: infoDialog
            objectName: "menupage.menu_item_info_dialog"
            favoriteStopListButtonVisible: root.favoriteStopListButtonVisible
            onAddFavoriteClicked: function (data) {
                root.addFavoriteClicked(data)
                infoDialog.close()
            }
            onChangeStopListClicked: function (data) {
                root.changeStopListClicked(data)
                infoDialog.close()
            }
        }
    }
}
