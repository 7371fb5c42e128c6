import QtQuick
import QtQuick.Controls
import vl4UiKit
import vl4App

// The root window: one page stack that moves the waiter between sign-in, first loading, PIN,
// order list, order editor, guests, division, shift and settings; the pages drawer; the core's
// errors and questions; the dialog that blocks the working pages while the hub is unreachable;
// and the status dialog through which the core's UI actions report.
ApplicationWindow {
    id: _app

    readonly property var activePage: _stackView.currentItem
    property bool automaticConnectionEnabled: true
    property var availablePagesModel: []
    readonly property var currentPage: activePage?.pageType
    property bool isManualAuth: false
    property string supportPhone: qsTr("8 800 100-42-42")
    property string versioName: AppCore.authPage.longVersionString

    // Every screen the stack can show: the page's type in the module and, for the three pages the
    // drawer offers, the pageType it is marked with. A page is built from its own component only
    // when first needed, so a screen that cannot be built is reported and leaves the window working.
    readonly property var navigation: ({
        "auth": { "type": "AuthPage" },
        "loading": { "type": "LoadingPage" },
        "block": { "type": "BlockPage" },
        "orders": { "type": "OrderPage", "pageType": "orders" },
        "shifts": { "type": "ShiftPage", "pageType": "shifts" },
        "settings": { "type": "SettingsPage", "pageType": "settings" },
        "client": { "type": "ClientPage" },
        "divide": { "type": "DivideOrderPage" },
        "menu": { "type": "MenuPage" },
        "drawer": { "type": "AvailablePagesDialog" }
    })
    property var pageComponents: ({})
    property var menuPage: null
    property var drawer: null

    function pageComponent(kind) {
        if (pageComponents[kind] !== undefined)
            return pageComponents[kind]
        const entry = navigation[kind]
        const marks = "readonly property string navigationKind: \"" + kind + "\"; "
                      + (entry.pageType ? "property string pageType: \"" + entry.pageType + "\"; " : "")
        let component = null
        try {
            component = Qt.createQmlObject("import QtQml\nimport vl4App\nComponent { " + entry.type + " { " + marks + "} }",
                                           _app, "navigation/" + kind)
        } catch (error) {
            console.warn("[UI][MAIN] op=page name=" + kind + " status=unavailable", error.message)
        }
        pageComponents[kind] = component
        return component
    }

    function kindOf(item) {
        return item && item.navigationKind !== undefined ? item.navigationKind : ""
    }

    // Connects the signals the page offers to the moves of the navigation table.
    function attach(page) {
        if (!page)
            return page
        switch (kindOf(page)) {
        case "auth":
            page.qrSigned.connect(function () {
                _app.isManualAuth = false
                Qt.callLater(_app.replacePage, "loading")
            })
            page.manualSigned.connect(function () {
                _app.isManualAuth = true
                Qt.callLater(_app.replacePage, "loading")
            })
            break
        case "loading":
            page.cancelLogIn.connect(function () {
                _app.automaticConnectionEnabled = false
                AppCore.cancelLogIn()
                _app.replacePage("auth")
            })
            page.dbSynced.connect(function () {
                _app.replacePage(_app.isManualAuth ? "block" : "orders")
            })
            break
        case "block":
            page.exitClicked.connect(function () { _app.replacePage("auth") })
            page.userSigned.connect(function () { _app.replacePage("orders") })
            break
        case "orders":
            page.orderClicked.connect(function () { _app.showMenuPage() })
            attachWorkingPage(page)
            break
        case "shifts":
        case "settings":
            attachWorkingPage(page)
            break
        case "client":
            page.backClicked.connect(function () { _stackView.pop() })
            page.lockClicked.connect(_app.lock)
            break
        case "divide":
            page.backClicked.connect(function () {
                if (AppCore.divideOrderPage.pageEnabled)
                    _stackView.pop()
            })
            page.divideFinished.connect(function () {
                if (_stackView.currentItem === page)
                    _stackView.pop()
            })
            page.lockClicked.connect(_app.lock)
            break
        }
        return page
    }

    function attachWorkingPage(page) {
        page.headerButtonClicked.connect(function () {
            if (!_app.drawer)
                _app.createDrawer()
            if (_app.drawer)
                _app.drawer.open()
        })
        page.lockClicked.connect(_app.lock)
    }

    function pageProperties(kind) {
        switch (kind) {
        case "auth": return { "automaticConnectionEnabled": automaticConnectionEnabled, "versioName": versioName }
        case "loading": return { "isManual": isManualAuth }
        case "block": return { "versioName": versioName }
        }
        return {}
    }

    // The page on screen gives way to a new page of the kind; a page that cannot be built leaves
    // the screen as it is.
    function replacePage(kind, operation) {
        const component = pageComponent(kind)
        if (!component)
            return null
        if (operation === undefined)
            return attach(_stackView.replace(component, pageProperties(kind)))
        return attach(_stackView.replace(component, pageProperties(kind), operation))
    }

    function pushPage(kind) {
        const component = pageComponent(kind)
        return component ? attach(_stackView.push(component, pageProperties(kind))) : null
    }

    function showMenuPage() {
        if (!menuPage)
            createMenuPage()
        if (menuPage)
            _stackView.replace(menuPage)
    }

    // Signs the employee out and puts the PIN page in place of the whole stack.
    function lock() {
        AppCore.dispatch("logout_user", {}, function () {})
        const component = pageComponent("block")
        if (component)
            attach(_stackView.replace(null, component, pageProperties("block")))
    }

    function logOut() {
        AppCore.dispatch("remove_db", {}, function (err, body) {
            if (err) {
                // Declining the question about unsent changes is the waiter's own choice; any other
                // failure is shown, so that a removal that did not happen never looks like a dead tap.
                if (err !== "Удаление базы отменено")
                    UiUtils.showErrorDialog(_stackView, err, body)
                return
            }
            AppCore.env.reset()
            if (_app.drawer)
                _app.drawer.close()
            _app.replacePage("auth")
        })
    }

    // Called on the GUI thread as the first frame is handed to the scene graph: the build waits
    // for the next turn of the event loop, after that frame.
    function buildAfterFirstFrame() {
        afterAnimating.disconnect(buildAfterFirstFrame)
        Qt.callLater(function () {
            _app.createDialogs()
            if (!_app.menuPage)
                _app.createMenuPage()
            if (!_app.drawer)
                _app.createDrawer()
        })
    }

    // The status dialog through which the core's UI actions report (found by its name), and the
    // dialog that blocks the working pages while the link with the hub is down. On the sign-in and
    // loading pages the link is down until the first connection, and the loading page's cancel
    // must stay reachable, so that dialog stays closed there. A terminal paired with no hub (the
    // demonstration point) has no link to lose and is never blocked.
    property var statusDialog: null
    property var noConnectionDialog: null

    function createDialogs() {
        if (statusDialog)
            return
        let component = null
        try {
            component = Qt.createQmlObject("import QtQml\nimport vl4UiKit\nComponent { StatusDialog {} }", _app,
                                           "dialogs/status")
        } catch (error) {
            console.warn("[UI][MAIN] op=dialogs status=unavailable", error.message)
            return
        }
        statusDialog = component.createObject(_app, {
            "objectName": "main.status_dialog",
            "visibleCancel": false,
            "backgroundItem": _stackView
        })
        statusDialog.accepted.connect(statusDialog.close)
        statusDialog.rejected.connect(statusDialog.close)
        noConnectionDialog = component.createObject(_app, {
            "objectName": "main.no_connection_dialog",
            "text": qsTr("Нет подключения к серверу"),
            "body": qsTr("Проверьте настройки сети"),
            "isError": true,
            "visibleFooter": false,
            "backgroundItem": _stackView
        })
        updateNoConnectionDialog()
    }

    function hasHub() {
        const pairing = AppCore.qmlEnv.waiterPairing
        return !!(pairing && pairing.hub && pairing.hub.uuid)
    }

    function updateNoConnectionDialog() {
        if (!noConnectionDialog)
            return
        if (AppCore.authPage.waiterConnected || _stackView.isSigningIn || !hasHub())
            noConnectionDialog.close()
        else
            noConnectionDialog.open()
    }

    function createMenuPage() {
        const component = pageComponent("menu")
        if (!component)
            return
        menuPage = component.createObject(_menuHolder, { "visible": false })
        menuPage.backClicked.connect(function () { _app.replacePage("orders", StackView.PopTransition) })
        menuPage.clientPageClicked.connect(function () { _app.pushPage("client") })
        menuPage.divideOrderPageClicked.connect(function () { _app.pushPage("divide") })
        menuPage.lockClicked.connect(_app.lock)
    }

    // The drawer's entries hold the components of the working pages: they are made with the
    // drawer, so that the sign-in does not wait for pages it never shows.
    function makePagesModel() {
        if (availablePagesModel.length > 0)
            return
        availablePagesModel = [
            { "page": pageComponent("orders"), "type": "orders", "enabled": true, "text": qsTr("Заказы") },
            { "page": pageComponent("shifts"), "type": "shifts", "enabled": true, "text": qsTr("Смены") },
            { "page": pageComponent("settings"), "type": "settings", "enabled": true, "text": qsTr("Настройки") }
        ]
    }

    function createDrawer() {
        makePagesModel()
        const component = pageComponent("drawer")
        if (!component)
            return
        drawer = component.createObject(_app.contentItem, {
            "availablePagesModel": availablePagesModel,
            "currentPage": currentPage,
            "firstname": AppCore.qmlEnv.userFirstname,
            "lastname": AppCore.qmlEnv.userLastname,
            "supportPhone": supportPhone,
            "versioName": versioName
        })
        if (!drawer)
            return
        drawer.availablePagesModel = Qt.binding(function () { return _app.availablePagesModel })
        drawer.currentPage = Qt.binding(function () { return _app.currentPage })
        drawer.firstname = Qt.binding(function () { return AppCore.qmlEnv.userFirstname })
        drawer.lastname = Qt.binding(function () { return AppCore.qmlEnv.userLastname })
        drawer.supportPhone = Qt.binding(function () { return _app.supportPhone })
        drawer.versioName = Qt.binding(function () { return _app.versioName })
        drawer.moveToPage.connect(function (component) {
            _app.drawer.close()
            _app.attach(_stackView.replace(component))
        })
        drawer.logOutClicked.connect(_app.logOut)
    }

    function applyUiSettings() {
        UiSettings.fromJson(AppCore.settingsPage.uiJson)
    }

    width: DpiSettings.scaling(375)
    height: DpiSettings.scaling(812)
    visible: true
    title: qsTr("VELMORA WAITER V4")
    flags: Qt.platform.os === "ios" ? (Qt.Window | Qt.MaximizeUsingFullscreenGeometryHint) : Qt.Window
    font.family: _fonts.onest

    background: Rectangle {
        color: Theme.colorBackgroundMain
    }
    header: Item {}
    footer: Item {}

    Component.onCompleted: {
        // Text size follows only the waiter's font preference, not the kit's narrow-screen factor.
        DpiSettings.fontScale = 1
        applyUiSettings()
        AppCore.settingsPage.uiJsonChanged.connect(applyUiSettings)
        Theme.theme = Qt.binding(function () { return AppCore.settingsPage.currentTheme })
        AppCore.mainCompleted(_app)

        const auth = pageComponent("auth")
        if (auth)
            attach(_stackView.push(auth, pageProperties("auth"), StackView.Immediate))
        // The dialogs, the order editor and the drawer are built once the first screen is drawn, so
        // that the sign-in shows without waiting for them; whatever asks for the editor or the
        // drawer earlier builds them then.
        afterAnimating.connect(buildAfterFirstFrame)
    }

    VLFonts {
        id: _fonts
    }

    // Keeps the one order editor while it is off the stack.
    Item {
        id: _menuHolder
        anchors.fill: parent
    }

    StackView {
        id: _stackView
        objectName: "main.stack"

        readonly property bool isSigningIn: {
            const kind = _app.kindOf(currentItem)
            return kind === "auth" || kind === "loading"
        }

        anchors.fill: parent

        onIsSigningInChanged: _app.updateNoConnectionDialog()
        // The order list always starts with no order selected.
        onCurrentItemChanged: {
            if (_app.kindOf(currentItem) === "orders")
                AppCore.dispatch("reset_selected_order", {}, function () {})
        }
    }

    Connections {
        target: AppCore
        function onError(text, message) {
            UiUtils.showErrorDialog(_stackView, text, message)
        }
        function onRequest(text, body, cb) {
            UiUtils.showDialog(_stackView, { "text": text, "body": body },
                               function () { AppCore.approveRequest(true, cb) },
                               function () { AppCore.approveRequest(false, cb) })
        }
    }

    Connections {
        target: AppCore.authPage
        function onWaiterConnectedChanged() {
            _app.updateNoConnectionDialog()
        }
    }
}
