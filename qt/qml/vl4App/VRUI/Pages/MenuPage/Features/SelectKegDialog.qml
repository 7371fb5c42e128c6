import QtQuick
import vl4UiKit
import vl4App

// The choice of a keg and a volume for a draught item. It works on its own copy of the keg taken
// by show(), refuses an empty or expired keg, and otherwise passes between the keg information and
// the volume keypad until the waiter adds a volume or gives up. Every road ends in exactly one of
// addClicked() or rejected().
Item {
    id: root

    property string currency: ""
    property string menuName: ""
    property string menuDescription: ""

    property string kegUuid: ""
    property string tapName: ""
    property int rottedAt: 0
    property real quantity: 0
    property real usedQuantity: 0
    property int price: 0
    property string markcode: ""
    property string markcodeDescription: ""
    property string markcodeStatus: ""
    property bool isHoreca: false
    property real quantityInput: 0

    signal addClicked(string kegUuid, real quantity)
    signal rejected()

    function show(data) {
        kegUuid = data.kegUuid || ""
        tapName = data.tapName || ""
        rottedAt = data.rottedAt || 0
        quantity = data.quantity || 0
        usedQuantity = data.usedQuantity || 0
        price = data.price || 0
        markcode = data.markcode || ""
        markcodeDescription = data.markcodeDescription || ""
        markcodeStatus = data.markcodeStatus || ""
        isHoreca = !!data.isHoreca
        quantityInput = 0
        // The keypad is shared by every keg: an error left on it for the previous keg says
        // nothing true about this one.
        numpadDialog.clearError()

        if (quantity <= usedQuantity) {
            showEmpty()
            return
        }
        if (rottedAt > 0 && rottedAt <= Date.now() / 1000) {
            statusDialog.show(qsTr("Истёк срок годности"), qsTr("Подключите новый кег в терминале"))
            return
        }
        infoDialog.open()
    }

    function showEmpty() {
        statusDialog.show(qsTr("Кран пустой"), qsTr("Подключите кег к крану в терминале"))
    }

    width: DpiSettings.scaling(356)
    height: parent ? parent.height : 0
    visible: false

    TapNumpadWidget {
        id: numpadDialog
        objectName: "select_keg.quantity_dialog"
        currency: root.currency
        maximumQuantity: Math.max(0, root.quantity - root.usedQuantity)

        onNextClicked: (quantityInput) => {
            root.quantityInput = quantityInput
            numpadDialog.close()
            infoDialog.open()
        }
        onRejected: infoDialog.open()
    }

    TapInfoWidget {
        id: infoDialog
        objectName: "select_keg.info_dialog"
        currency: root.currency
        isHoreca: root.isHoreca
        kegUuid: root.kegUuid
        markcode: root.markcode
        markcodeDescription: root.markcodeDescription
        markcodeStatus: root.markcodeStatus
        menuDescription: root.menuDescription
        menuName: root.menuName
        price: root.price
        quantity: root.quantity
        quantityInput: root.quantityInput
        rottedAt: root.rottedAt
        tapName: root.tapName
        usedQuantity: root.usedQuantity

        onAcceptClicked: {
            root.addClicked(root.kegUuid, root.quantityInput)
            infoDialog.close()
        }
        onQuantityEditClicked: {
            numpadDialog.cash = root.quantityInput > 0 ? String(root.quantityInput).replace(".", ",") : ""
            infoDialog.close()
            numpadDialog.open()
        }
        onRejected: root.rejected()
    }

    StatusDialog {
        id: statusDialog
        objectName: "select_keg.status_dialog"
        visibleCancel: false
        onAccepted: root.rejected()
    }
}
