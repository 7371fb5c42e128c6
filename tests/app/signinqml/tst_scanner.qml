import QtQuick
import QtTest
import vl4App
import SignInFixture

// The camera scanner fed with frames of generated codes through its video sink. There is no camera
// here: the picture is shown as if one ran, and whether it runs is not looked at.
TestCase {
    id: testCase
    name: "Scanner"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: scannerComponent
        VLQRScaner {
            width: 375
            height: 812
        }
    }

    SignalSpy {
        id: foundSpy
        signalName: "qrFound"
    }

    SignalSpy {
        id: decodedSpy
        signalName: "decodingFinished"
    }

    function makeScanner(properties) {
        const scanner = createTemporaryObject(scannerComponent, testCase, properties || {});
        foundSpy.target = scanner;
        foundSpy.clear();
        decodedSpy.target = findChild(scanner, "scanner.filter");
        decodedSpy.clear();
        findChild(scanner, "scanner.video").visible = true;
        waitForRendering(scanner);
        return scanner;
    }

    // Shows the scanner one frame and waits until the decoder has read it.
    function show(scanner, text, format, inverted) {
        const before = decodedSpy.count;
        verify(CodeFrames.push(findChild(scanner, "scanner.video").videoSink, text, format || "qr", inverted || false));
        tryVerify(() => decodedSpy.count > before, 5000);
        return decodedSpy.signalArguments[decodedSpy.count - 1][0];
    }

    function test_acceptedCodes_data() {
        return [
            { tag: "pairing object", text: "{\"host_ip\":\"10.0.0.5\",\"port\":3000,\"code\":\"123456\"}", raw: false,
              result: { "host_ip": "10.0.0.5", "port": 3000, "code": "123456" } },
            { tag: "bare number", text: "42", raw: false, result: 42 },
            { tag: "quoted string", text: "\"стол 5\"", raw: false, result: "стол 5" },
            { tag: "raw text", text: "not json at all", raw: true, result: "not json at all" },
            { tag: "inverted code", text: "{\"a\":1}", raw: false, inverted: true, result: { "a": 1 } }
        ];
    }

    function test_acceptedCodes(data) {
        const scanner = makeScanner({ "isRawText": data.raw });
        verify(show(scanner, data.text, "qr", data.inverted));
        compare(foundSpy.count, 1);
        compare(foundSpy.signalArguments[0][0], data.result);
        compare(scanner.scanerStatus, "seccusse");
    }

    function test_refusedTextKeepsScanning() {
        const scanner = makeScanner();
        const error = findChild(scanner, "scanner.error");
        show(scanner, "просто слова", "qr");
        compare(foundSpy.count, 0);
        compare(scanner.scanerStatus, "error");
        verify(error.visible);
        compare(error.text, "QR содержит не валидные данные");
        show(scanner, "{\"code\":\"654321\"}", "qr");
        compare(foundSpy.count, 1);
        verify(!error.visible);
    }

    function test_formats_data() {
        return [
            { tag: "EAN-13 with QR only", decoders: undefined, found: 0 },
            { tag: "EAN-13 with the card formats", decoders: 39918, found: 1 }
        ];
    }

    function test_formats(data) {
        const properties = { "isRawText": true };
        if (data.decoders !== undefined)
            properties.decoders = data.decoders;
        const scanner = makeScanner(properties);
        show(scanner, "4006381333931", "ean13");
        compare(foundSpy.count, data.found);
    }

    function test_restartTurnsScanningBackOn() {
        const scanner = makeScanner();
        show(scanner, "{}", "qr");
        compare(foundSpy.count, 1);
        scanner.error();
        verify(findChild(scanner, "scanner.error").visible);
        scanner.restartCamera();
        compare(scanner.scanerStatus, "non");
        verify(!findChild(scanner, "scanner.error").visible);
        show(scanner, "[1,2]", "qr");
        compare(foundSpy.count, 2);
    }

    function test_backWorksWithTheCameraOff() {
        const scanner = makeScanner();
        const back = findChild(scanner, "scanner.back_button");
        let backs = 0;
        scanner.backClicked.connect(() => ++backs);
        mouseClick(back);
        show(scanner, "{}", "qr");
        mouseClick(back);
        compare(backs, 2);
    }
}
