import QtQuick
import QtTest
import vl4App
import vl4UiKit

// The loading page over a synchronisation and a dispatcher of the test's: how a first
// synchronisation ends the page after each kind of pairing, the retried sign-in, the cancel and
// the hint about an unreachable hub.
TestCase {
    id: testCase
    name: "LoadingPage"
    when: windowShown
    visible: true
    width: 375
    height: 812

    QtObject {
        id: fakeSync
        signal firstSyncFinished()
    }

    Component {
        id: pageComponent
        LoadingPage {
            property var calls: []
            width: 375
            height: 812
            syncService: fakeSync
            hubConnected: false
            firstSyncDone: false
            loadingStatus: ""
            function dispatchHandler(name, args, callback) {
                calls.push({ "name": name, "args": args, "callback": callback });
            }
        }
    }

    SignalSpy {
        id: syncedSpy
        signalName: "dbSynced"
    }

    SignalSpy {
        id: cancelSpy
        signalName: "cancelLogIn"
    }

    function makePage(properties) {
        const page = createTemporaryObject(pageComponent, testCase, properties || {});
        syncedSpy.target = page;
        cancelSpy.target = page;
        syncedSpy.clear();
        cancelSpy.clear();
        waitForRendering(page);
        return page;
    }

    function closeErrorDialog(page) {
        const title = findChild(page, "statusdialog.title");
        verify(title, "an error dialog is open");
        const text = title.text;
        mouseClick(findChild(page, "statusdialog.accept_button"));
        tryVerify(() => findChild(page, "statusdialog.title") === null);
        return text;
    }

    function test_manualPairingEndsWithTheSynchronisation() {
        const page = makePage({ "isManual": true });
        fakeSync.firstSyncFinished();
        compare(syncedSpy.count, 1);
        compare(page.calls.length, 0, "the PIN page signs the waiter in");
        fakeSync.firstSyncFinished();
        mouseClick(findChild(page, "loading.cancel_button"));
        compare(syncedSpy.count, 1);
        compare(cancelSpy.count, 0);
    }

    function test_hiddenPageIgnoresTheSynchronisation_data() {
        return [{ tag: "manual pairing", manual: true }, { tag: "QR pairing", manual: false }];
    }

    function test_hiddenPageIgnoresTheSynchronisation(data) {
        const page = makePage({ "isManual": data.manual });
        page.visible = false;
        fakeSync.firstSyncFinished();
        compare(syncedSpy.count + page.calls.length, 0);
    }

    // A synchronisation that ended before the page showed is taken up when it shows.
    function test_synchronisationBeforeThePageShowedIsNotMissed_data() {
        return [{ tag: "manual pairing", manual: true, calls: 0, synced: 1 },
                { tag: "QR pairing", manual: false, calls: 1, synced: 0 }];
    }

    function test_synchronisationBeforeThePageShowedIsNotMissed(data) {
        const page = makePage({ "isManual": data.manual, "firstSyncDone": true, "visible": false });
        wait(0);
        compare(syncedSpy.count + page.calls.length, 0);
        page.visible = true;
        tryVerify(() => page.calls.length + syncedSpy.count === 1);
        compare(page.calls.length, data.calls);
        compare(syncedSpy.count, data.synced);
    }

    function test_qrPairingSignsTheWaiterInOnce() {
        const page = makePage();
        fakeSync.firstSyncFinished();
        fakeSync.firstSyncFinished();
        compare(page.calls.length, 1, "one request at a time");
        compare(page.calls[0].name, "init_user_flow");
        compare(page.calls[0].args, {});
        verify(page.authPending);
        page.calls[0].callback(false);
        compare(syncedSpy.count, 1);
        verify(page.completed);
    }

    // A failed sign-in says why; closing the message tries again.
    function test_failedSignInIsShownAndRetried_data() {
        return [{ tag: "the flow's message", err: "Ошибка базы данных", body: "Нет таблицы смен",
                  title: "Ошибка базы данных" },
                { tag: "configured waiter unknown", err: true, body: undefined, title: "Операция не выполнена" }];
    }

    function test_failedSignInIsShownAndRetried(data) {
        const page = makePage();
        fakeSync.firstSyncFinished();
        page.calls[0].callback(data.err, data.body);
        verify(!page.authPending);
        compare(syncedSpy.count, 0);
        compare(closeErrorDialog(page), data.title);
        compare(page.calls.length, 2);
        page.calls[1].callback(false);
        compare(syncedSpy.count, 1);
    }

    // So does another first synchronisation, as after a reconnection.
    function test_failedSignInIsRetriedOnTheNextSynchronisation() {
        const page = makePage();
        fakeSync.firstSyncFinished();
        page.calls[0].callback("Ошибка", "");
        fakeSync.firstSyncFinished();
        compare(page.calls.length, 2);
        page.calls[1].callback(false);
        compare(syncedSpy.count, 1);
    }

    function test_cancelIsFinal() {
        const page = makePage();
        fakeSync.firstSyncFinished();
        const cancel = findChild(page, "loading.cancel_button");
        mouseClick(cancel);
        mouseClick(cancel);
        compare(cancelSpy.count, 1);
        page.calls[0].callback(false);
        fakeSync.firstSyncFinished();
        compare(syncedSpy.count, 0);
        compare(page.calls.length, 1);
    }

    function test_failureAfterCancelShowsNothing() {
        const page = makePage();
        fakeSync.firstSyncFinished();
        page.cancel();
        page.calls[0].callback("Ошибка", "после отмены");
        verify(findChild(page, "statusdialog.title") === null);
    }

    function test_answerAfterThePageIsGoneIsDropped() {
        const page = makePage();
        fakeSync.firstSyncFinished();
        const callback = page.calls[0].callback;
        page.destroy();
        wait(0);
        callback(false);
        compare(syncedSpy.count, 0);
    }

    function test_statusLine_data() {
        return [{ tag: "no caption", status: "", text: "Пожалуйста ожидайте..." },
                { tag: "table caption", status: "Обновление меню", text: "Пожалуйста ожидайте...Обновление меню" }];
    }

    function test_statusLine(data) {
        const page = makePage({ "loadingStatus": data.status });
        compare(findChild(page, "loading.status").text, data.text);
    }

    // The hint comes after the timer without a hub, goes at once with the connection, and after a
    // loss of the connection waits a full period again.
    function test_hubHint() {
        const page = makePage();
        const hint = findChild(page, "loading.no_hub_hint");
        const timer = findChild(page, "loading.hub_timer");
        verify(!hint.visible);
        verify(timer.running);
        compare(timer.interval, 5000);
        tryCompare(hint, "visible", true, 7000);
        page.hubConnected = true;
        verify(!hint.visible);
        verify(!page.hubWaitedLong);
        verify(!timer.running);
        page.hubConnected = false;
        verify(timer.running);
        verify(!hint.visible);
    }

    function test_noHintOnceCompleted() {
        const page = makePage({ "isManual": true });
        fakeSync.firstSyncFinished();
        verify(!findChild(page, "loading.hub_timer").running);
        page.hubWaitedLong = true;
        verify(!findChild(page, "loading.no_hub_hint").visible);
    }
}
