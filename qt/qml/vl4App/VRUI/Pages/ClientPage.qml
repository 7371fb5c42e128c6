import QtQuick
import QtQuick.Controls
import vl4UiKit
import QZXing
import vl4App

// The guests of the point for the order being edited: search, attach or detach a guest, look at a
// guest's details, create or edit a guest, and attach one by scanning the guest's card. The page
// changes nothing itself: it runs the client actions and the guest flow through the core.
Page {
    id: page

    objectName: "clientpage"

    property string headerTitle: qsTr("Гости")
    property var pageModel: AppCore.clientPage

    signal backClicked()
    signal lockClicked()
    signal clientSelected()

    function actionHandler(name, args) {
        AppCore.runAction(name, args === undefined ? {} : args)
    }

    function dispatchHandler(name, args, callback) {
        AppCore.dispatch(name, args, callback)
    }

    function attach(uuid) {
        actionHandler("change_client_action", { "client_uuid": uuid })
    }

    function detach() {
        actionHandler("change_client_action", { "un_pin_client": true })
    }

    // A guest card comes in whatever form its code holds; the card action reads it as the cash
    // desk's scanner hands it over, in Base64.
    function cardScanned(text) {
        cardScanner.active = false
        actionHandler("scan_client_card_action", { "barcode": Qt.btoa(String(text)) })
    }

    // The guest form, made on its first use: with all its fields it takes longer to make than the
    // rest of the page, and most visits never open it.
    function guestForm() {
        guestFormLoader.active = true
        return guestFormLoader.item.form
    }

    function saveGuest(user) {
        const form = guestForm()
        form.enabled = false
        dispatchHandler("create_client", user, function (error, text) {
            form.enabled = true
            if (error) {
                UiUtils.showErrorDialog(page, error, text)
                return
            }
            form.close()
        })
    }

    function forwardClientSelected() {
        page.clientSelected()
    }

    enabled: pageModel.pageEnabled

    background: Rectangle {
        color: Theme.colorBackgroundPrimary
    }

    Column {
        id: column
        x: DpiSettings.scaling(8)
        y: DpiSettings.scaling(8)
        width: page.width - DpiSettings.scaling(16)
        height: page.height
        spacing: DpiSettings.scaling(12)

        HeaderWidget {
            imageSorce: "qrc:/icons/back-white.svg"
            lockVisible: true
            titleText: page.headerTitle
            onClicked: page.backClicked()
            onLockClicked: page.lockClicked()
        }

        VLTextInput {
            id: searchInput
            objectName: "menupage.search_input"
            width: column.width
            fieldHeight: DpiSettings.scaling(40)
            backgroundColor: Theme.colorBackgroundSecondary
            placeholderText: qsTr("Поиск по клиентам")
            beforeIcon: Theme.isDark ? "qrc:/icons/searching-white.svg" : "qrc:/icons/searching-dark.svg"
            afterIcon: Theme.isDark ? "qrc:/icons/closes-white.svg" : "qrc:/icons/closes-dark.svg"
            onTextChanged: page.pageModel.filterClientModel.filterByTerm(searchInput.text)
            onAfterIconClicked: searchInput.text = ""
        }

        ListView {
            id: clientsView
            objectName: "clientpage.clients_view"
            width: column.width
            height: column.height - y - newButton.height - DpiSettings.scaling(24)
            clip: true
            currentIndex: -1
            spacing: DpiSettings.scaling(8)
            bottomMargin: DpiSettings.scaling(52)
            boundsBehavior: Flickable.StopAtBounds
            model: page.pageModel.filterClientModel

            delegate: ClientDelegate {
                width: clientsView.width
                cardFields: page.pageModel.guestCardFields
                fieldVisibility: page.pageModel.guestFieldVisibility
                orderClientUuid: page.pageModel.orderClientUuid
                onAddClicked: (uuid) => page.attach(uuid)
                onRemoveClientClicked: page.detach()
                onInfoClicked: (user, data) => {
                    infoDialog.clientUuid = user.uuid
                    infoDialog.user = user
                    infoDialog.clientInfoModel = data
                    infoDialog.open()
                }
            }
        }
    }

    TextButton {
        id: newButton
        objectName: "clientpage.new_button"
        x: DpiSettings.scaling(8)
        y: page.height - height - DpiSettings.scaling(8)
        width: page.width - DpiSettings.scaling(24) - scanButton.width
        size: "m"
        type: "stroke"
        beforeIcon: "qrc:/icons/plus-blue.svg"
        text: qsTr("Новый гость")
        onClicked: {
            const form = page.guestForm()
            form.clear()
            form.open()
        }
    }

    ImageButton {
        id: scanButton
        objectName: "clientpage.scan_card_button"
        x: newButton.x + newButton.width + DpiSettings.scaling(8)
        y: newButton.y
        width: newButton.height
        height: newButton.height
        radius: newButton.radius
        size: "custom"
        type: "stroke-blue"
        border.width: DpiSettings.scaling(1)
        border.color: Theme.colorBrand
        imageWidth: DpiSettings.scaling(24)
        imageHeight: DpiSettings.scaling(24)
        source: Theme.isDark ? "qrc:/icons/scan-white.svg" : "qrc:/icons/scan-dark.svg"
        onClicked: cardScanner.active = true
    }

    ClientInfoDialog {
        id: infoDialog
        objectName: "clientpage.info_dialog"
        // A dialog lies above the page, not in it: it takes no second tap while an action works either.
        enabled: page.pageModel.pageEnabled
        orderClientUuid: page.pageModel.orderClientUuid
        onAddClicked: (uuid) => page.attach(uuid)
        onRemoveClientClicked: page.detach()
        onEditClicked: (user) => {
            const form = page.guestForm()
            form.setInputText(user)
            infoDialog.close()
            form.open()
        }
    }

    Loader {
        id: guestFormLoader
        anchors.fill: parent
        active: false

        sourceComponent: Item {
            property alias form: createDialog

            CreateClientDialog {
                id: createDialog
                objectName: "clientpage.create_dialog"
                pageModel: page.pageModel
                onSaveClicked: (user) => page.saveGuest(user)
            }
        }
    }

    Loader {
        id: cardScanner
        objectName: "clientpage.card_scanner"
        anchors.fill: parent
        z: 1000
        active: false

        sourceComponent: Rectangle {
            color: Theme.colorBackgroundPrimary

            VLQRScaner {
                objectName: "clientpage.scanner"
                anchors.fill: parent
                isRawText: true
                decoders: QZXing.DecoderFormat_QR_CODE | QZXing.DecoderFormat_PDF_417
                          | QZXing.DecoderFormat_Aztec | QZXing.DecoderFormat_CODE_128
                          | QZXing.DecoderFormat_EAN_13 | QZXing.DecoderFormat_EAN_8
                          | QZXing.DecoderFormat_UPC_A | QZXing.DecoderFormat_CODE_39
                          | QZXing.DecoderFormat_ITF | QZXing.DecoderFormat_DATA_MATRIX
                          | QZXing.DecoderFormat_CODABAR
                onBackClicked: cardScanner.active = false
                onQrFound: (data) => page.cardScanned(data)
            }
        }
    }

    // The search term lives in the controller, which outlives the page: a new page starts from its
    // own empty field, not from the term of the last visit.
    Component.onCompleted: {
        page.pageModel.clientSelected.connect(page.forwardClientSelected)
        page.pageModel.filterClientModel.filterByTerm(searchInput.text)
    }
    Component.onDestruction: page.pageModel.clientSelected.disconnect(page.forwardClientSelected)

    StackView.onActivating: page.pageModel.enabled()
    StackView.onDeactivating: {
        infoDialog.close()
        if (guestFormLoader.item)
            guestFormLoader.item.form.close()
        cardScanner.active = false
        page.pageModel.disabled()
    }
}
