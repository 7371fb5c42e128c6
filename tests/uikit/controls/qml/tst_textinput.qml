import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4UiKit

Item {
    id: scene
    width: 375
    height: 812

    Component {
        id: inputComponent
        VLTextInput {
            width: 300
        }
    }

    // A field as wide as a page less its margins, the page on screen or, with no width of its own,
    // put away.
    Item {
        id: holder
        width: 0
    }

    Component {
        id: marginedInput
        VLTextInput {
            width: holder.width - DpiSettings.scaling(15)
            fieldHeight: DpiSettings.scaling(40)
        }
    }

    Component {
        id: customBefore
        Rectangle {
            objectName: "custom"
            width: 10
            height: 10
        }
    }

    SignalSpy {
        id: editSpy
        signalName: "textEdited"
    }

    TestCase {
        name: "TextInput"
        when: windowShown

        function init() {
            Theme.isEnabledEffects = false;
        }

        function make(props) {
            const input = createTemporaryObject(inputComponent, scene, props || {});
            verify(input);
            editSpy.clear();
            editSpy.target = input;
            return input;
        }

        function typeText(input, text) {
            input.textField.forceActiveFocus();
            for (const ch of text)
                keyClick(ch);
        }

        function test_editDebouncedAndClearsError() {
            const input = make({ "isError": true, "footerText": "Ошибка" });
            const footer = findChild(input, "footer");
            verify(footer.visible);
            typeText(input, "abcde");
            compare(input.isError, false, "the first keystroke clears the error");
            verify(!footer.visible);
            compare(editSpy.count, 0, "nothing reported while typing");
            editSpy.wait(3000);
            compare(input.text, "abcde");
            compare(editSpy.count, 1, "one report for a run of keystrokes");
        }

        function test_userBindingOnErrorReplacedByEdit() {
            const input = make();
            let wrong = true;
            input.footerText = "x";
            input.isError = Qt.binding(() => input.headerText === "");
            verify(input.isError);
            typeText(input, "a");
            verify(!input.isError);
            input.headerText = "a";
            input.headerText = "";
            verify(!input.isError, "the user's binding no longer applies");
        }

        // Typing that code has replaced before its pause is reported no more.
        function test_pendingEditCancelled() {
            const input = make();
            typeText(input, "abc");
            verify(input.editPending);
            input.cancelPendingEdit();
            input.text = "from code";
            verify(!input.editPending);
            typeText(input, "d");
            verify(input.editPending, "the next typing is reported again");
            editSpy.wait(3000);
            compare(editSpy.count, 1);
        }

        function test_codeChangesKeepErrorAndReportNothing() {
            const input = make({ "isError": true });
            input.text = "from code";
            verify(input.isError);
            input.reset();
            compare(input.text, "");
            input.text = "x";
            input.close();
            compare(input.text, "");
            verify(input.isError);
            wait(0);
            compare(editSpy.count, 0);
        }

        function test_headerAndFooterRows_data() {
            return [
                { tag: "no header", header: "", isError: false, footer: "Ошибка", fieldY: 0, footerShown: false },
                { tag: "blank header", header: "   ", isError: true, footer: "", fieldY: 0, footerShown: false },
                { tag: "header", header: "Имя", isError: false, footer: "Ошибка", fieldY: 28, footerShown: false },
                { tag: "error with text", header: "Имя", isError: true, footer: "Ошибка", fieldY: 28, footerShown: true },
                { tag: "error of blanks", header: "", isError: true, footer: "  ", fieldY: 0, footerShown: true }
            ];
        }

        function test_headerAndFooterRows(data) {
            const input = make({ "headerText": data.header, "isError": data.isError, "footerText": data.footer });
            const field = input.textField;
            compare(field.y, data.fieldY);
            compare(findChild(input, "footer").visible, data.footerShown);
            compare(input.height, 56 + data.fieldY + (data.footerShown ? 4 + 16 : 0));
            compare(field.background.border.width, data.isError ? 1 : 0);
            if (data.isError)
                compare(field.background.border.color, Theme.colorRed);
        }

        function test_slotsAndPaddings_data() {
            return [
                { tag: "plain", props: {}, left: 12, right: 12, afterShown: false, afterText: false },
                { tag: "before icon", props: { beforeIcon: "qrc:/vl4uikit/icons/calendar-gray.svg" }, left: 48, right: 12, afterShown: false, afterText: false },
                { tag: "after icon, empty text", props: { afterIcon: "qrc:/vl4uikit/icons/exit-white.svg" }, left: 12, right: 48, afterShown: false, afterText: false },
                { tag: "after icon, text", props: { afterIcon: "qrc:/vl4uikit/icons/exit-white.svg", text: " " }, left: 12, right: 48, afterShown: true, afterText: false },
                { tag: "after text wins", props: { afterIcon: "qrc:/vl4uikit/icons/exit-white.svg", afterText: "шт", text: "1" }, left: 12, right: 48, afterShown: false, afterText: true }
            ];
        }

        function test_slotsAndPaddings(data) {
            const input = make(data.props);
            compare(input.textField.leftPadding, data.left);
            compare(input.textField.rightPadding, data.right);
            const icon = findChild(input, "afterIcon");
            compare(icon !== null && icon.parent.visible, data.afterShown);
            compare(findChild(input, "afterText") !== null, data.afterText);
            compare(findChild(input, "beforeIcon") !== null, data.props.beforeIcon !== undefined);
        }

        function test_customBeforeComponentKeepsPadding() {
            const input = make({ "beforeComponent": customBefore });
            const custom = findChild(input, "custom");
            verify(custom);
            compare(findChild(input, "beforeSlot").x, 12);
            compare(input.textField.leftPadding, 12);
        }

        function test_afterIconClickTakesFocusAway() {
            const input = make({ "afterIcon": "qrc:/vl4uikit/icons/exit-white.svg", "text": "abc" });
            const spy = createTemporaryObject(spyComponent, scene, { target: input, signalName: "afterIconClicked" });
            input.textField.forceActiveFocus();
            compare(input.textField.background.border.width, 1, "focus border");
            const slot = findChild(input, "afterSlot");
            mouseClick(slot, 5, 5);
            compare(spy.count, 1);
            verify(!input.textField.activeFocus);
            compare(input.textField.background.border.width, 0);
        }

        function test_disabledDimsOnlyTheField() {
            const input = make({ "headerText": "Имя", "enabled": false, "isError": true, "footerText": "x" });
            compare(input.textField.opacity, 0.5);
            compare(input.headerLabel.opacity, 1);
            compare(findChild(input, "footer").opacity, 1);
        }

        // The box follows the field through every size it takes, an interface scale changed while
        // the field lay put away included.
        function test_boxKeepsTheFieldsSize() {
            holder.width = 375;
            const input = createTemporaryObject(marginedInput, scene);
            const box = input.textField.background;
            const sizes = [];
            for (const [width, scale] of [[0, 1.0], [0, 0.8], [300, 0.8], [375, 1.0]]) {
                holder.width = width;
                DpiSettings.dpiScale = scale;
                sizes.push([box.width, box.height]);
            }
            DpiSettings.dpiScale = 1.0;
            compare(sizes, [[-15, 40], [-12, 32], [288, 32], [360, 40]]);
        }

        function test_iconTintsOnlyInLightThemeWithEffects() {
            const input = make({ "beforeIcon": "qrc:/vl4uikit/icons/calendar-gray.svg" });
            const tintOf = () => findChild(input, "beforeIcon").parent.children[1].item;
            compare(tintOf(), null);
            Theme.isEnabledEffects = true;
            compare(tintOf() !== null, !Theme.isDark);
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
