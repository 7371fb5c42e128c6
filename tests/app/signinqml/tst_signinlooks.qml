import QtQuick
import QtTest
import vl4App
import vl4UiKit
import vl4QmlTest

// Every screen and dialog of the sign-in road at the terminal's size, in both themes, at the
// interface scales 1.0 and 0.7 and with fonts at 1.3, for review:
// <build>/screenshots/tst_signinqml/<screen>_<look>.png
TestCase {
    id: testCase
    name: "SignInLooks"
    when: windowShown
    visible: true
    width: 375
    height: 812

    readonly property var looks: [
        { "name": "dark_s10", "theme": "dark", "scale": 1.0, "font": 1.0 },
        { "name": "light_s10", "theme": "light", "scale": 1.0, "font": 1.0 },
        { "name": "dark_s07", "theme": "dark", "scale": 0.7, "font": 1.0 },
        { "name": "light_s07", "theme": "light", "scale": 0.7, "font": 1.0 },
        { "name": "dark_f13", "theme": "dark", "scale": 1.0, "font": 1.3 },
        { "name": "light_f13", "theme": "light", "scale": 1.0, "font": 1.3 }
    ]

    Component {
        id: authComponent
        AuthPage {
            property bool failing: false
            width: 375
            height: 812
            automaticConnectionEnabled: false
            versioName: "1.2.0-144-stable"
            function dispatchHandler(name, args, callback) {
                if (failing)
                    callback("Не удалось подключиться к серверу.",
                             "Отсканируйте QR-код главной кассы или введите код с её экрана");
            }
        }
    }

    Component {
        id: loadingComponent
        LoadingPage {
            width: 375
            height: 812
            syncService: null
            hubConnected: false
            firstSyncDone: false
            loadingStatus: "Обновление меню"
            function dispatchHandler(name, args, callback) {
                callback("Не удалось войти", "Пользователь точки не найден");
            }
        }
    }

    Component {
        id: blockComponent
        BlockPage {
            width: 375
            height: 812
            versioName: "1.2.0-144-stable"
        }
    }

    function cleanup() {
        Theme.theme = "dark";
        DpiSettings.dpiScale = 1.0;
        DpiSettings.dFontScale = 1.0;
    }

    function shoot(item, screen, look) {
        waitForRendering(item);
        verify(Screenshots.save(testCase, screen + "_" + look.name) !== "");
    }

    // Makes each screen in each look; prepare(page) brings it into the state to show.
    function forEachLook(component, screen, properties, prepare) {
        for (const look of looks) {
            Theme.theme = look.theme;
            DpiSettings.dpiScale = look.scale;
            DpiSettings.dFontScale = look.font;
            const page = createTemporaryObject(component, testCase, properties || {});
            if (prepare)
                prepare(page);
            shoot(page, screen, look);
            page.destroy();
            wait(0);
        }
    }

    function test_signInChoice() {
        forEachLook(authComponent, "auth_choice");
    }

    function test_signInByHandWithErrors() {
        forEachLook(authComponent, "auth_manual_errors", {}, function (page) {
            page.view = "manual";
            const form = findChild(page, "authpage.manual");
            form.ip = "192.168.0.256";
            form.port = "0";
            form.code = "12";
            form.validate();
        });
    }

    function test_signInFailed() {
        forEachLook(authComponent, "auth_error_dialog", { "failing": true }, function (page) {
            page.view = "manual";
            const form = findChild(page, "authpage.manual");
            form.ip = "10.0.0.5";
            form.code = "123456";
            page.auth({ "host_ip": form.ip, "port": 3000, "code": form.code }, true);
        });
    }

    // No camera here: the picture is drawn as if one ran, over the refused-code state.
    function test_scanner() {
        forEachLook(authComponent, "auth_scanner", {}, function (page) {
            page.view = "scanner";
            findChild(page, "scanner.video").visible = true;
            findChild(page, "authpage.scanner").error();
        });
    }

    function test_loadingWithoutAHub() {
        forEachLook(loadingComponent, "loading_no_hub", {}, function (page) {
            page.hubWaitedLong = true;
        });
    }

    function test_loadingSignInFailed() {
        forEachLook(loadingComponent, "loading_error_dialog", {}, function (page) {
            page.domainAuth();
        });
    }

    function test_pinEntry() {
        forEachLook(blockComponent, "pin_entry", {}, function (page) {
            mouseClick(findChild(page, "numpad.key_3"));
            mouseClick(findChild(page, "numpad.key_5"));
        });
    }

    function test_pinRejected() {
        forEachLook(blockComponent, "pin_rejected", {}, function (page) {
            // The rejected code as the field holds it during the error display, without sending it.
            const field = findChild(page, "blockpage.code");
            field.password = "1111";
            field.model = [0, 1, 2, 3].map(() => ({ "letter": "1", "isNew": false }));
            page.errorText = "Неверный код";
            page.errorCode();
        });
    }

    function test_pinChecking() {
        forEachLook(blockComponent, "pin_checking", {}, function (page) {
            page.showWaiter();
            page.disableNumpad();
        });
    }

    function test_pinWithoutPalms() {
        UiSettings.neonDesign = false;
        forEachLook(blockComponent, "pin_plain");
        UiSettings.neonDesign = true;
    }
}
