import QtQuick
import QtTest
import vl4App
import vl4AppTest
import vl4UiKit
import SignInFixture

// The PIN page against the real user initialisation of the demo point (its waiter's code is
// 3582): the code is sent when it is full, wrong codes are shown and cleared, other failures say
// what happened, and the code never reaches a log record.
TestCase {
    id: testCase
    name: "BlockPage"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: pageComponent
        BlockPage {
            property string codeWhenSigned: "unset"
            width: 375
            height: 812
            onUserSigned: codeWhenSigned = code
        }
    }

    SignalSpy {
        id: signedSpy
        signalName: "userSigned"
    }

    function initTestCase() {
        const answer = TestCore.dispatch("auth_qr", { "host_ip": "demodata" });
        verify(answer.ok, JSON.stringify(answer));
    }

    function cleanup() {
        UiSettings.neonDesign = true;
    }

    function makePage() {
        const page = createTemporaryObject(pageComponent, testCase);
        signedSpy.target = page;
        signedSpy.clear();
        waitForRendering(page);
        return page;
    }

    function type(page, digits) {
        for (const digit of digits)
            mouseClick(findChild(page, "numpad.key_" + digit));
    }

    function test_demoWaiterSignsIn() {
        const page = makePage();
        type(page, "358");
        verify(findChild(page, "blockpage.numpad").enabled);
        verify(!findChild(page, "blockpage.waiter").visible);
        type(page, "2");
        verify(!findChild(page, "blockpage.numpad").enabled, "no second code while the first is checked");
        verify(findChild(page, "blockpage.waiter").visible);
        tryCompare(signedSpy, "count", 1);
        compare(page.codeWhenSigned, "", "the code is gone before the page reports");
        compare(AppCore.qmlEnv.userFirstname, "Demo");
    }

    function test_wrongCodeIsShownAndCleared() {
        const page = makePage();
        const field = findChild(page, "blockpage.code");
        const line = findChild(page, "blockpage.error");
        type(page, "1111");
        tryCompare(page, "errorText", "Неверный код");
        verify(line.parent.visible);
        verify(field.isError);
        verify(findChild(page, "blockpage.numpad").enabled);
        compare(page.code, "1111", "the rejected code stays while the field shakes");
        // A key on the full field sends nothing again.
        type(page, "5");
        compare(page.code, "1111");
        tryCompare(page, "code", "", 3000);
        compare(page.errorText, "");
        verify(!field.isError);
        compare(signedSpy.count, 0);

        type(page, "3582");
        tryCompare(signedSpy, "count", 1);
    }

    // Deleting during the display hides the line at once; the red frames wait for its end.
    function test_deleteDuringTheErrorDisplay() {
        const page = makePage();
        const field = findChild(page, "blockpage.code");
        type(page, "9999");
        tryCompare(page, "errorText", "Неверный код");
        mouseClick(findChild(page, "numpad.key_delete"));
        compare(page.errorText, "");
        verify(!findChild(page, "blockpage.error").parent.visible);
        compare(page.code, "999");
        verify(field.isError);
        tryVerify(() => !field.isError, 3000);
        compare(page.code, "");
    }

    function test_deleteOnAnEmptyFieldClearsTheLine() {
        const page = makePage();
        page.errorText = "Неверный код";
        verify(findChild(page, "blockpage.code").isError, "the line drives the frames until the page shakes");
        mouseClick(findChild(page, "numpad.key_delete"));
        compare(page.errorText, "");
        compare(page.code, "");
        verify(!findChild(page, "blockpage.code").isError);
    }

    // A failure of the flow is not a wrong code: its own message is shown.
    function test_failingFlowShowsItsMessage() {
        const hidden = TestCore.sql("ALTER TABLE config RENAME TO config_hidden");
        verify(hidden.length === 0 || hidden[0].error === undefined, JSON.stringify(hidden));
        const page = makePage();
        try {
            type(page, "3582");
            tryVerify(() => findChild(page, "statusdialog.title") !== null, 10000);
            const title = findChild(page, "statusdialog.title").text;
            verify(title !== "" && title !== "Неверный код", title);
            compare(page.errorText, "");
            compare(signedSpy.count, 0);
            compare(page.code, "", "the waiter types the code again");
            verify(findChild(page, "blockpage.numpad").enabled);
            const failures = LogRecords.matching("[FLOW][INIT] status=error");
            verify(failures.length > 0);
        } finally {
            TestCore.sql("ALTER TABLE config_hidden RENAME TO config");
        }
        mouseClick(findChild(page, "statusdialog.accept_button"));
        tryVerify(() => findChild(page, "statusdialog.title") === null);
        type(page, "3582");
        tryCompare(signedSpy, "count", 1);
    }

    function test_codeNeverInALogRecord() {
        const page = makePage();
        type(page, "3582");
        tryCompare(signedSpy, "count", 1);
        verify(LogRecords.matching("init_user_flow").length > 0, "the sign-in was logged");
        compare(LogRecords.matching("3582"), []);
    }

    function test_keyboardEntry() {
        const page = makePage();
        page.inputKeyboard(Qt.Key_1);
        page.inputKeyboard(Qt.Key_A);
        page.inputKeyboard(Qt.Key_0);
        compare(page.code, "10");
        page.errorText = "Неверный код";
        page.inputKeyboard(Qt.Key_Backspace);
        compare(page.code, "1");
        compare(page.errorText, "Неверный код", "the backspace key leaves the line");
    }

    function test_palmsFollowTheNeonSetting() {
        UiSettings.neonDesign = true;
        const page = makePage();
        const palms = findChild(page, "blockpage.palms");
        verify(palms.active);
        verify(findChild(page, "palms.left"));
        UiSettings.neonDesign = false;
        verify(!palms.active);
        tryVerify(() => findChild(page, "palms.left") === null);
        UiSettings.neonDesign = true;
        verify(palms.active);
    }
}
