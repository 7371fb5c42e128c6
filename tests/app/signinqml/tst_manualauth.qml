import QtQuick
import QtTest
import vl4App
import vl4UiKit

// The hand pairing form: what it lets through to the sign-in and how it marks wrong fields.
TestCase {
    id: testCase
    name: "ManualAuth"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: formComponent
        ManualAuth {
            width: 375
            height: 812
        }
    }

    SignalSpy {
        id: signInSpy
        signalName: "signInClicked"
    }

    function makeForm() {
        const form = createTemporaryObject(formComponent, testCase);
        signInSpy.target = form;
        signInSpy.clear();
        waitForRendering(form);
        return form;
    }

    function field(form, name) {
        return findChild(form, "manualauth." + name);
    }

    function tapSignIn(form) {
        mouseClick(findChild(form, "manualauth.sign_in_button"));
    }

    function errors(form) {
        return [field(form, "ip").isError, field(form, "port").isError, field(form, "code").isError];
    }

    function test_validation_data() {
        return [
            { tag: "good values", ip: "192.168.0.10", port: "3000", code: "123456", errors: [false, false, false] },
            { tag: "leading zeros", ip: "010.001.000.001", port: "1", code: "000000", errors: [false, false, false] },
            { tag: "blanks around the port, highest port", ip: " 10.0.0.1 ", port: " 65535 ", code: "654321",
              errors: [false, false, false] },
            { tag: "port with trailing letters reads its number", ip: "10.0.0.1", port: "3000abc", code: "111111",
              errors: [false, false, false] },
            { tag: "group above 255", ip: "192.168.0.256", port: "3000", code: "123456", errors: [true, false, false] },
            { tag: "three groups", ip: "192.168.0", port: "3000", code: "123456", errors: [true, false, false] },
            { tag: "five groups", ip: "192.168.0.1.5", port: "3000", code: "123456", errors: [true, false, false] },
            { tag: "port 0", ip: "10.0.0.1", port: "0", code: "123456", errors: [false, true, false] },
            { tag: "port 65536", ip: "10.0.0.1", port: "65536", code: "123456", errors: [false, true, false] },
            { tag: "empty port", ip: "10.0.0.1", port: "", code: "123456", errors: [false, true, false] },
            { tag: "five digits", ip: "10.0.0.1", port: "3000", code: "12345", errors: [false, false, true] },
            { tag: "a letter in the code", ip: "10.0.0.1", port: "3000", code: "12345a", errors: [false, false, true] },
            { tag: "everything wrong at once", ip: "300.1.1.1", port: "70000", code: "1", errors: [true, true, true] },
            { tag: "demo address skips the rest", ip: "demodata", port: "", code: "", errors: [false, false, false] },
            { tag: "localhost skips the rest", ip: " localhost ", port: "x", code: "", errors: [false, false, false] }
        ];
    }

    function test_validation(data) {
        const form = makeForm();
        form.ip = data.ip;
        form.port = data.port;
        form.code = data.code;
        tapSignIn(form);
        compare(errors(form), data.errors);
        const valid = data.errors.indexOf(true) < 0;
        compare(signInSpy.count, valid ? 1 : 0);
        for (let i = 0; i < 3; ++i) {
            const input = field(form, ["ip", "port", "code"][i]);
            compare(findChild(input, "footer").visible, data.errors[i], "error text of field " + i);
        }
    }

    // The demo address passes without touching the marks the fields already show.
    function test_demoAddressKeepsEarlierErrors() {
        const form = makeForm();
        form.ip = "1.2.3";
        form.code = "12";
        tapSignIn(form);
        compare(errors(form), [true, false, true]);
        form.ip = "demodata";
        compare(errors(form), [false, false, true]);
        tapSignIn(form);
        compare(signInSpy.count, 1);
        compare(errors(form), [false, false, true]);
    }

    function test_typingClearsOnlyItsOwnError() {
        const form = makeForm();
        form.ip = "999.1.1.1";
        form.port = "0";
        form.code = "1";
        tapSignIn(form);
        compare(errors(form), [true, true, true]);
        const code = field(form, "code");
        mouseClick(code.textField);
        keyClick(Qt.Key_2);
        compare(form.code, "12");
        compare(errors(form), [true, true, false]);
    }

    function test_codeTakesSixCharactersAtMost() {
        const form = makeForm();
        const code = field(form, "code");
        mouseClick(code.textField);
        for (const key of [Qt.Key_1, Qt.Key_2, Qt.Key_3, Qt.Key_4, Qt.Key_5, Qt.Key_6, Qt.Key_7])
            keyClick(key);
        compare(form.code, "123456");
    }

    function test_clearIconEmptiesTheAddress() {
        const form = makeForm();
        const ip = field(form, "ip");
        const icon = findChild(ip, "afterIcon");
        verify(!icon.parent.visible, "no clear icon on an empty field");
        form.ip = "   ";
        verify(!icon.parent.visible, "no clear icon on blanks");
        form.ip = "1.2.3";
        tapSignIn(form);
        verify(ip.isError);
        verify(icon.parent.visible);
        mouseClick(icon);
        compare(form.ip, "");
        verify(!ip.isError);
    }

    function test_loadingHoldsTheButton() {
        const form = makeForm();
        form.ip = "demodata";
        form.isLoading = true;
        tapSignIn(form);
        compare(signInSpy.count, 0);
        form.isLoading = false;
        tapSignIn(form);
        tapSignIn(form);
        compare(signInSpy.count, 2);
    }

    function test_startsEmptyWithTheDefaultPort() {
        const form = makeForm();
        compare([form.ip, form.port, form.code], ["", "3000", ""]);
        compare(errors(form), [false, false, false]);
    }
}
