import QtQuick
import QtQuick.Controls
import QtTest
import vl4App
import vl4UiKit
import vl4QmlTest

// The marking-code prompt: its two forms, its answers, and the error line under a host's binding.
TestCase {
    id: testCase
    name: "RequiredScanDialog"
    when: windowShown
    visible: true
    width: 375
    height: 812

    QtObject {
        id: host
        property string errorText: ""
    }

    Component {
        id: dialogComponent
        RequiredScanDialog {
            errorText: host.errorText
        }
    }

    SignalSpy {
        id: skipSpy
        signalName: "skipScanClicked"
    }

    SignalSpy {
        id: rejectedSpy
        signalName: "rejected"
    }

    function cleanup() {
        host.errorText = "";
        Theme.theme = "dark";
        DpiSettings.dpiScale = 1.0;
        DpiSettings.dFontScale = 1.0;
    }

    function openDialog(properties) {
        const dialog = createTemporaryObject(dialogComponent, testCase, properties || {});
        skipSpy.target = dialog;
        rejectedSpy.target = dialog;
        skipSpy.clear();
        rejectedSpy.clear();
        dialog.open();
        tryCompare(dialog, "opened", true);
        waitForRendering(dialog.contentItem);
        return dialog;
    }

    function test_forms_data() {
        return [{ tag: "scan only", skip: false }, { tag: "continue allowed", skip: true }];
    }

    function test_forms(data) {
        const dialog = openDialog({ "enabledSkipScan": data.skip, "acceptText": qsTr("Продолжить") });
        const card = findChild(dialog.contentItem, "requiredscan.card");
        const footer = findChild(dialog.contentItem, "requiredscan.footer");
        compare(footer.visible, data.skip);
        compare(dialog.height, card.height + (data.skip ? DpiSettings.scaling(72) : 0));
        compare(findChild(dialog.contentItem, "requiredscan.text").text,
                "Отсканируйте DataMatrix, размещенный на упаковке");
        if (data.skip) {
            mouseClick(findChild(footer, "statusdialog.accept_button"));
            compare(skipSpy.count, 1);
            verify(dialog.opened, "the action closes it once it has acted");
        }
        mouseClick(findChild(dialog.contentItem, "requiredscan.close_button"));
        compare(rejectedSpy.count, 1);
        tryCompare(dialog, "visible", false);
    }

    // An error written while the dialog is open shows and grows the card; the next opening starts
    // without it, and a later error still reaches it through the host's binding.
    function test_errorLine() {
        const dialog = openDialog({ "enabledSkipScan": true });
        const line = findChild(dialog.contentItem, "requiredscan.error");
        const card = findChild(dialog.contentItem, "requiredscan.card");
        const plainHeight = card.height;
        verify(!line.visible);
        host.errorText = "Код не подходит к товару";
        verify(line.visible);
        compare(line.text, "Код не подходит к товару");
        tryVerify(() => card.height > plainHeight);
        dialog.close();
        tryCompare(dialog, "visible", false);
        dialog.open();
        tryCompare(dialog, "opened", true);
        verify(!line.visible);
        host.errorText = "Код уже продан";
        verify(line.visible);
        compare(line.text, "Код уже продан");
    }

    function test_pictureFollowsTheTheme() {
        const dialog = openDialog();
        const picture = findChild(dialog.contentItem, "requiredscan.picture");
        compare(picture.source, "qrc:/icons/scan-markcode.svg");
        Theme.theme = "light";
        compare(picture.source, "qrc:/icons/scan-markcode-gray.svg");
        compare(picture.status, AnimatedImage.Ready);
    }

    function test_looks() {
        const looks = [
            { "name": "dark_s10", "theme": "dark", "scale": 1.0, "font": 1.0 },
            { "name": "light_s10", "theme": "light", "scale": 1.0, "font": 1.0 },
            { "name": "dark_s07", "theme": "dark", "scale": 0.7, "font": 1.0 },
            { "name": "light_s07", "theme": "light", "scale": 0.7, "font": 1.0 },
            { "name": "dark_f13", "theme": "dark", "scale": 1.0, "font": 1.3 },
            { "name": "light_f13", "theme": "light", "scale": 1.0, "font": 1.3 }
        ];
        for (const look of looks) {
            Theme.theme = look.theme;
            DpiSettings.dpiScale = look.scale;
            DpiSettings.dFontScale = look.font;
            const dialog = openDialog({ "enabledSkipScan": true, "acceptText": qsTr("Продолжить"),
                                        "text": qsTr("После добавления позиции необходимо отсканировать маркировку на терминале оплаты") });
            waitForRendering(testCase);
            verify(Screenshots.save(testCase, "required_scan_" + look.name) !== "");
            dialog.destroy();
            wait(0);
        }
    }
}
