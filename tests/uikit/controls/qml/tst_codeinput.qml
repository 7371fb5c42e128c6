import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4UiKit

Item {
    id: scene
    width: 375
    height: 812

    Component {
        id: codeComponent
        VLOTPInput {}
    }

    SignalSpy {
        id: filledSpy
        signalName: "filled"
    }

    TestCase {
        name: "CodeInput"
        when: windowShown

        function make(props) {
            const code = createTemporaryObject(codeComponent, scene, props || {});
            verify(code);
            filledSpy.clear();
            filledSpy.target = code;
            return code;
        }

        function cellText(code, index) {
            return findChild(code, "cell" + index).text;
        }

        function outlined(code) {
            const result = [];
            for (let i = 0; i < code.length; ++i)
                result.push(findChild(code, "cell" + i).background.border.width);
            return result;
        }

        function test_fourDigitsFillTheCode() {
            const code = make({ "maskInterval": 60000 });
            code.addLetter(1);
            code.addLetter("2");
            code.addLetter(3);
            compare(filledSpy.count, 0);
            verify(!code.isFull());
            code.addLetter(4);
            compare(filledSpy.count, 1);
            compare(code.password, "1234");
            verify(code.isFull());
            compare([cellText(code, 0), cellText(code, 1), cellText(code, 2), cellText(code, 3)], ["•", "•", "•", "4"],
                    "earlier characters masked at once, the newest in clear");
            code.addLetter(5);
            compare(code.password, "1234", "a full code takes no more characters");
            compare(filledSpy.count, 2);
        }

        function test_newestCharacterMaskedAfterInterval() {
            const code = make({ "maskInterval": 20 });
            code.addLetter(7);
            compare(cellText(code, 0), "7");
            tryCompare(findChild(code, "cell0"), "text", "•");
            compare(code.model[0].isNew, false);
        }

        function test_maskedAtOnceWithoutShowLetter() {
            const code = make({ "showLetter": false });
            code.addLetter(7);
            compare(cellText(code, 0), "•");
        }

        function test_popAndReset() {
            const code = make({ "maskInterval": 60000 });
            code.popLetter();
            compare(code.password, "");
            compare(code.model.length, 0);
            code.addLetter(1);
            code.addLetter(2);
            code.popLetter();
            compare(code.password, "1");
            compare([cellText(code, 0), cellText(code, 1)], ["•", ""]);
            code.addLetter(3);
            code.reset();
            compare(code.password, "");
            compare([cellText(code, 0), cellText(code, 1)], ["", ""]);
        }

        function test_outlines() {
            const code = make({ "maskInterval": 60000 });
            compare(outlined(code), [0, 0, 0, 0]);
            code.addLetter(1);
            compare(outlined(code), [0, 1, 0, 0], "the cell the next character fills");
            code.isError = true;
            compare(outlined(code), [1, 1, 1, 1]);
            compare(findChild(code, "cell2").background.border.color, Theme.colorRed);
        }

        function test_lengthRebuildsCells() {
            const code = make({ "length": 6 });
            verify(findChild(code, "cell5"));
            code.length = 3;
            compare(findChild(code, "cell5"), null);
        }
    }
}
