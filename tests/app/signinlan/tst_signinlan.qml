import QtQuick
import QtTest
import vl4App
import vl4AppTest
import vl4UiKit
import SignInLan

// Pairing by address and code with a main cash desk on loopback, the loading page through the first
// synchronisation with it, and the loading page's hint and cancel once no hub answers.
TestCase {
    id: testCase
    name: "SignInLan"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: authComponent
        AuthPage {
            width: 375
            height: 812
            automaticConnectionEnabled: false
        }
    }

    Component {
        id: loadingComponent
        LoadingPage {
            width: 375
            height: 812
        }
    }

    SignalSpy {
        id: manualSpy
        signalName: "manualSigned"
    }

    SignalSpy {
        id: syncedSpy
        signalName: "dbSynced"
    }

    SignalSpy {
        id: cancelSpy
        signalName: "cancelLogIn"
    }

    // The waiter the hub pairs the terminal for.
    function initTestCase() {
        const added = TestCore.sql("INSERT OR REPLACE INTO user_general (id, firstname, lastname, pin, role_description, "
                                   + "is_active, created_at, updated_at) VALUES (7, 'Анна', 'Петрова', '1234', "
                                   + "'Официант', 1, 0, 0)");
        verify(added.length === 0, JSON.stringify(added));
    }

    function cleanup() {
        AppCore.cancelLogIn();
    }

    function cleanupTestCase() {
        LanHub.stop();
    }

    function signInByHand(page, ip, port, code) {
        mouseClick(findChild(page, "authpage.manual_button"));
        const form = findChild(page, "authpage.manual");
        form.ip = ip;
        form.port = port;
        form.code = code;
        mouseClick(findChild(page, "manualauth.sign_in_button"));
    }

    function test_pairingAndFirstSynchronisation_data() {
        return [{ tag: "manual pairing: the PIN page signs in", manual: true },
                { tag: "QR pairing: the configured waiter is signed in", manual: false }];
    }

    function test_pairingAndFirstSynchronisation(data) {
        const pairing = LanHub.pairingFor(7);
        verify(pairing.code, JSON.stringify(pairing));
        const auth = createTemporaryObject(authComponent, testCase);
        manualSpy.target = auth;
        manualSpy.clear();
        signInByHand(auth, pairing.host, String(pairing.port), pairing.code);
        tryCompare(manualSpy, "count", 1, 15000);
        compare(AppCore.qmlEnv.waiterPairing.user_id, 7);

        const page = createTemporaryObject(loadingComponent, testCase, { "isManual": data.manual });
        syncedSpy.target = page;
        syncedSpy.clear();
        tryCompare(syncedSpy, "count", 1, 20000);
        verify(AppCore.authPage.firstSyncDone);
        if (!data.manual)
            compare(AppCore.qmlEnv.userFirstname, "Анна");
    }

    // A wrong code is the hub's refusal, shown over the form, which keeps the values.
    function test_wrongCodeIsRefusedByTheHub() {
        const pairing = LanHub.pairingFor(7);
        const auth = createTemporaryObject(authComponent, testCase);
        manualSpy.target = auth;
        manualSpy.clear();
        const wrong = pairing.code === "000000" ? "111111" : "000000";
        signInByHand(auth, pairing.host, String(pairing.port), wrong);
        tryVerify(() => findChild(auth, "statusdialog.title") !== null, 15000);
        compare(findChild(auth, "statusdialog.title").text, "Неверный или устаревший код");
        compare(manualSpy.count, 0);
        compare(findChild(auth, "authpage.manual").code, wrong);
    }

    // Nothing synchronises without a hub: the hint comes, and the waiter cancels.
    function test_zNoHubHintAndCancel() {
        LanHub.stop();
        const page = createTemporaryObject(loadingComponent, testCase, { "isManual": true });
        syncedSpy.target = page;
        cancelSpy.target = page;
        syncedSpy.clear();
        cancelSpy.clear();
        verify(!page.hubConnected);
        const hint = findChild(page, "loading.no_hub_hint");
        verify(!hint.visible);
        tryCompare(hint, "visible", true, 7000);
        mouseClick(findChild(page, "loading.cancel_button"));
        compare(cancelSpy.count, 1);
        compare(syncedSpy.count, 0);
    }
}
