import QtQuick
import QtTest
import vl4App
import vl4UiKit

// The support and version panel at the foot of the sign-in and PIN screens.
TestCase {
    id: testCase
    name: "FooterInfo"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: footerComponent
        FooterInfo {
            radius: 0
            supportPhone: "8 800 100-42-42"
            versioName: ""
        }
    }

    function cleanup() {
        DpiSettings.dpiScale = 1.0;
    }

    function test_texts_data() {
        return [{ tag: "no version", version: "", line: "Версия приложения " },
                { tag: "version", version: "1.2.0-144-beta", line: "Версия приложения 1.2.0-144-beta" },
                { tag: "markup shown as typed", version: "<b>1.2</b>", line: "Версия приложения <b>1.2</b>" }];
    }

    function test_texts(data) {
        const footer = createTemporaryObject(footerComponent, testCase, { "versioName": data.version });
        compare(findChild(footer, "footerinfo.version").text, data.line);
        compare(findChild(footer, "footerinfo.version").textFormat, Text.PlainText);
        compare(findChild(footer, "footerinfo.phone").text, "8 800 100-42-42");
    }

    // A long phone number takes further lines: the panel grows from its usual height to hold them.
    function test_longPhoneWraps_data() {
        return [{ tag: "scale 1.0", scale: 1.0 }, { tag: "scale 0.7", scale: 0.7 }];
    }

    function test_longPhoneWraps(data) {
        DpiSettings.dpiScale = data.scale;
        const footer = createTemporaryObject(footerComponent, testCase,
                                             { "supportPhone": "+7 (800) 100-42-42 доб. 1234567890 круглосуточно" });
        compare(footer.width, testCase.width);
        const phone = findChild(footer, "footerinfo.phone");
        verify(phone.lineCount > 1);
        verify(!phone.truncated);
        verify(phone.paintedWidth <= phone.width + 0.5);
        const version = findChild(footer, "footerinfo.version");
        verify(footer.height >= DpiSettings.scaling(150));
        verify(version.mapToItem(footer, 0, version.height).y <= footer.height, "the version line lies inside the panel");
        // With no radius the only border is the one-pixel line along the top.
        compare(findChild(footer, "fill").y, 1);
        compare(findChild(footer, "fill").radius, 0);
    }
}
