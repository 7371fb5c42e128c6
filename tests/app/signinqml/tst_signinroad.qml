import QtQuick
import QtTest
import vl4App
import vl4AppTest
import vl4UiKit
import SignInFixture

// The sign-in road through the real core: pairing as the demo point by hand and by its QR code,
// the flow's own refusals, the saved pairing at start, and the loading page after the pairing.
TestCase {
    id: testCase
    name: "SignInRoad"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: authComponent
        AuthPage {
            width: 375
            height: 812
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
        id: qrSpy
        signalName: "qrSigned"
    }

    SignalSpy {
        id: manualSpy
        signalName: "manualSigned"
    }

    SignalSpy {
        id: syncedSpy
        signalName: "dbSynced"
    }

    function makeAuth(properties) {
        const page = createTemporaryObject(authComponent, testCase, properties || {});
        qrSpy.target = page;
        manualSpy.target = page;
        qrSpy.clear();
        manualSpy.clear();
        waitForRendering(page);
        return page;
    }

    function closeErrorDialog(page) {
        tryVerify(() => findChild(page, "statusdialog.title") !== null, 10000, "an error dialog opens");
        const text = findChild(page, "statusdialog.title").text;
        mouseClick(findChild(page, "statusdialog.accept_button"));
        tryVerify(() => findChild(page, "statusdialog.title") === null);
        return text;
    }

    function signInByHand(page, ip, port, code) {
        mouseClick(findChild(page, "authpage.manual_button"));
        const form = findChild(page, "authpage.manual");
        form.ip = ip;
        form.port = port;
        form.code = code;
        mouseClick(findChild(page, "manualauth.sign_in_button"));
        return form;
    }

    function cleanup() {
        AppCore.cancelLogIn();
    }

    function test_demoPointByHand() {
        const page = makeAuth({ "automaticConnectionEnabled": false });
        signInByHand(page, "demodata", "", "");
        tryCompare(manualSpy, "count", 1, 10000);
        compare(qrSpy.count, 0);
        tryVerify(() => AppCore.qmlEnv.waiterPairing.user_id === 1, 5000, "the demonstration's waiter is paired");
    }

    function test_demoPointByItsQrCode() {
        const page = makeAuth({ "automaticConnectionEnabled": false });
        mouseClick(findChild(page, "authpage.scan_button"));
        const video = findChild(page, "scanner.video");
        verify(CodeFrames.push(video.videoSink, "{\"host_ip\":\"demodata\"}", "qr"));
        tryCompare(qrSpy, "count", 1, 10000);
        compare(manualSpy.count, 0);
    }

    // The form lets the local address through without a port; the flow refuses it, and the form
    // keeps what was typed.
    function test_badAddressIsRefusedByTheFlow() {
        const page = makeAuth({ "automaticConnectionEnabled": false });
        const form = signInByHand(page, "localhost", "", "123456");
        compare(closeErrorDialog(page), "Не удалось подключиться к кассе.");
        compare(form.ip, "localhost");
        compare(manualSpy.count, 0);
        verify(!form.isLoading);
    }

    // The demo pairing has no hub record: at the next start no attempt is made with it (it could
    // only fail), and the page offers its choices without an error.
    function test_savedPairingWithoutAHubIsNotTried() {
        verify(TestCore.dispatch("auth_qr", { "host_ip": "demodata" }).ok);
        // The pairing reaches the page's environment after the flow's answer: the map is read anew
        // on every try.
        tryVerify(() => AppCore.qmlEnv.waiterPairing.user_id === 1, 5000, "the demonstration's waiter is paired");
        const page = makeAuth();
        verify(!page.authPending, "no sign-in was started");
        verify(findChild(page, "statusdialog.title") === null, "no error is shown");
        compare(qrSpy.count, 0);
        verify(findChild(page, "authpage.choice").enabled);
    }

    // The demo point has nothing to download: its first synchronisation ends before the loading
    // page exists, and the page still signs the waiter in and finishes.
    function test_loadingAfterTheDemoPairing_data() {
        return [{ tag: "QR pairing", manual: false }, { tag: "manual pairing", manual: true }];
    }

    function test_loadingAfterTheDemoPairing(data) {
        const auth = makeAuth({ "automaticConnectionEnabled": false });
        signInByHand(auth, "demodata", "", "");
        tryCompare(manualSpy, "count", 1, 10000);
        tryCompare(AppCore.authPage, "firstSyncDone", true);
        const page = createTemporaryObject(loadingComponent, testCase, { "isManual": data.manual });
        syncedSpy.target = page;
        syncedSpy.clear();
        tryCompare(syncedSpy, "count", 1, 10000);
        compare(AppCore.qmlEnv.userFirstname, "Demo");
    }

    // Cancelling the sign-in forgets the pairing: a later loading page waits for a synchronisation
    // of its own.
    function test_cancelForgetsTheSynchronisation() {
        verify(TestCore.dispatch("auth_qr", { "host_ip": "demodata" }).ok);
        tryCompare(AppCore.authPage, "firstSyncDone", true);
        AppCore.cancelLogIn();
        tryCompare(AppCore.authPage, "firstSyncDone", false);
        compare(AppCore.qmlEnv.waiterPairing, {});
    }
}
