import QtQuick
import QtTest
import vl4App
import vl4UiKit

// The sign-in page's own rules over a dispatcher of the test's: which way starts which pairing,
// one pairing at a time, failures shown where they happened, the first success final.
TestCase {
    id: testCase
    name: "AuthPage"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: pageComponent
        AuthPage {
            property var calls: []
            width: 375
            height: 812
            automaticConnectionEnabled: false
            waiterPairing: ({})
            function dispatchHandler(name, args, callback) {
                calls.push({ "name": name, "args": args, "callback": callback });
            }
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

    function makePage(properties) {
        const page = createTemporaryObject(pageComponent, testCase, properties || {});
        qrSpy.target = page;
        manualSpy.target = page;
        qrSpy.clear();
        manualSpy.clear();
        waitForRendering(page);
        return page;
    }

    function child(page, name) {
        return findChild(page, name);
    }

    // The title of the error dialog open over the page, which is then closed as the waiter would.
    function closeErrorDialog(page) {
        const title = findChild(page, "statusdialog.title");
        verify(title, "an error dialog is open");
        const text = title.text;
        mouseClick(findChild(page, "statusdialog.accept_button"));
        tryVerify(() => findChild(page, "statusdialog.title") === null);
        return text;
    }

    function openManual(page, ip, port, code) {
        mouseClick(child(page, "authpage.manual_button"));
        const form = child(page, "authpage.manual");
        verify(form);
        form.ip = ip;
        form.port = port;
        form.code = code;
        return form;
    }

    function test_automaticAttempt_data() {
        const pairing = { "user_id": 7, "hub": { "v": 2, "uuid": "hub-1" } };
        return [
            { tag: "saved pairing", enabled: true, pairing: pairing, calls: 1 },
            { tag: "automatic connection off", enabled: false, pairing: pairing, calls: 0 },
            { tag: "user id 0", enabled: true, pairing: { "user_id": 0, "hub": {} }, calls: 0 },
            { tag: "waiter without a hub (demonstration)", enabled: true, pairing: { "user_id": 1, "hub": {} }, calls: 0 },
            { tag: "no pairing", enabled: true, pairing: {}, calls: 0 }
        ];
    }

    function test_automaticAttempt(data) {
        const page = makePage({ "automaticConnectionEnabled": data.enabled, "waiterPairing": data.pairing });
        compare(page.calls.length, data.calls);
        if (data.calls === 0)
            return;
        compare(page.calls[0].name, "auth_qr");
        compare(page.calls[0].args, data.pairing, "the saved map goes unchanged");
        page.calls[0].callback(false);
        compare(qrSpy.count, 1);
        compare(manualSpy.count, 0);
    }

    // While the automatic attempt runs nothing else can be started; its failure is shown once.
    function test_failedAutomaticAttemptShowsItsMessage() {
        const page = makePage({ "automaticConnectionEnabled": true,
                                "waiterPairing": { "user_id": 3, "hub": { "uuid": "hub-1" } } });
        compare(page.calls.length, 1);
        verify(!child(page, "authpage.choice").enabled, "choices wait for the answer");
        mouseClick(child(page, "authpage.manual_button"));
        compare(page.view, "choice");
        page.calls[0].callback("Не удалось подключиться к серверу.", "Отсканируйте QR-код");
        compare(closeErrorDialog(page), "Не удалось подключиться к серверу.");
        verify(child(page, "authpage.choice").enabled);
        compare(page.calls.length, 1, "no attempt repeats by itself");
        compare(qrSpy.count + manualSpy.count, 0);
    }

    function test_manualEntrySendsTheTypedValues_data() {
        return [
            { tag: "port as a number", port: "3000", sent: 3000 },
            { tag: "leading number of the port", port: "3001abc", sent: 3001 }
        ];
    }

    function test_manualEntrySendsTheTypedValues(data) {
        const page = makePage();
        openManual(page, " 192.168.1.20 ", data.port, "123456");
        mouseClick(child(page, "manualauth.sign_in_button"));
        compare(page.calls.length, 1);
        compare(page.calls[0].name, "auth_qr");
        compare(page.calls[0].args, { "host_ip": " 192.168.1.20 ", "port": data.sent, "code": "123456" });
    }

    function test_oneManualPairingAtATime() {
        const page = makePage();
        const form = openManual(page, "10.0.0.2", "3000", "654321");
        const button = child(page, "manualauth.sign_in_button");
        mouseClick(button);
        verify(form.isLoading);
        mouseClick(button);
        compare(page.calls.length, 1);

        page.calls[0].callback("Не удалось подключиться к кассе.", "Укажите адрес и порт");
        compare(closeErrorDialog(page), "Не удалось подключиться к кассе.");
        compare([form.ip, form.port, form.code], ["10.0.0.2", "3000", "654321"], "the form keeps its values");
        verify(!form.isLoading);

        mouseClick(button);
        compare(page.calls.length, 2);
        page.calls[1].callback(false);
        compare(manualSpy.count, 1);
        compare(qrSpy.count, 0);
        // The page is done: a late answer and another tap change nothing.
        page.calls[1].callback(false);
        mouseClick(button);
        compare(manualSpy.count, 1);
        compare(page.calls.length, 2);
        compare(page.view, "manual", "a success changes no view");
    }

    function test_viewsStartAfresh() {
        const page = makePage();
        const first = openManual(page, "10.1.1.1", "4000", "1");
        mouseClick(child(page, "manualauth.sign_in_button"));
        verify(first.isLoading === false && child(page, "manualauth.code").isError);
        mouseClick(child(page, "header.back_button"));
        compare(page.view, "choice");
        verify(child(page, "authpage.choice"));
        mouseClick(child(page, "authpage.manual_button"));
        const again = child(page, "authpage.manual");
        compare([again.ip, again.port, again.code], ["", "3000", ""]);
        verify(!child(page, "manualauth.code").isError);
    }

    function test_scannedObjectGoesToThePairing() {
        const page = makePage();
        mouseClick(child(page, "authpage.scan_button"));
        const scanner = child(page, "authpage.scanner");
        verify(scanner);
        const payload = { "host_ip": "10.0.0.9", "port": 3000, "code": "111222" };
        scanner.qrFound(payload);
        compare(page.calls.length, 1);
        compare(page.calls[0].args, payload);
        // A second code read meanwhile sends nothing.
        scanner.qrFound({ "host_ip": "10.0.0.10", "port": 3000, "code": "333444" });
        compare(page.calls.length, 1);

        scanner.scanerStatus = "seccusse";
        page.calls[0].callback("Не удалось подключиться к серверу.", "Проверьте сеть");
        compare(scanner.scanerStatus, "non", "the camera is turned back on");
        compare(closeErrorDialog(page), "Не удалось подключиться к серверу.");

        scanner.qrFound(payload);
        compare(page.calls.length, 2);
        page.calls[1].callback(false);
        compare(qrSpy.count, 1);

        mouseClick(child(page, "scanner.back_button"));
        compare(page.view, "choice");
    }

    function test_answerAfterThePageIsGoneIsDropped() {
        const page = makePage({ "automaticConnectionEnabled": true, "waiterPairing": { "user_id": 1, "hub": { "uuid": "hub-1" } } });
        const callback = page.calls[0].callback;
        page.destroy();
        wait(0);
        callback(false);
        callback("Ошибка", "после страницы");
        compare(qrSpy.count, 0);
    }
}
