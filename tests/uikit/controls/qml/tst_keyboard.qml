import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4UiKit

Item {
    id: scene
    width: 720
    height: 812

    TextArea {
        id: target
        width: 300
        height: 60
    }

    Component {
        id: keyboardComponent
        VLVirtualKeyboard {
            textInput: target
            cursorPosition: target.cursorPosition
        }
    }

    Component {
        id: numpadComponent
        VLVirtualNumpad {
            textInput: target
            cursorPosition: target.cursorPosition
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "Keyboard"
        when: windowShown

        function init() {
            target.text = "";
            target.cursorPosition = 0;
        }

        function make(component) {
            const keys = createTemporaryObject(component, scene, { "y": 300 });
            verify(keys);
            return keys;
        }

        function keyWithText(keys, text) {
            for (const row of ["row1", "row2", "row3"]) {
                const layout = findChild(keys, row);
                for (let i = 0; i < layout.children.length; ++i) {
                    const key = layout.children[i];
                    if (key.text === text && key.visible)
                        return key;
                }
            }
            return null;
        }

        function press(key) {
            verify(key, "key present");
            tryVerify(() => !isPolishScheduled(key.parent), 1000, "keys laid out");
            mousePress(key);
            mouseRelease(key);
        }

        function rowTexts(keys, row) {
            const layout = findChild(keys, row);
            const texts = [];
            for (let i = 0; i < layout.children.length; ++i) {
                const key = layout.children[i];
                if (key.visible && key.text !== undefined && key.text !== "" && key.objectName === "")
                    texts.push(key.text);
            }
            return texts;
        }

        function test_insertsAtCursorAndDeletes() {
            const keys = make(keyboardComponent);
            target.text = "abc";
            target.cursorPosition = 2;
            press(keyWithText(keys, "й"));
            compare(target.text, "abйc");
            compare(target.cursorPosition, 3);
            press(findChild(keys, "deleteKey"));
            compare(target.text, "abc");
            compare(target.cursorPosition, 2);
            target.cursorPosition = 3;
            press(findChild(keys, "deleteKey"));
            compare(target.text, "ab");
            target.cursorPosition = 0;
            press(findChild(keys, "deleteKey"));
            compare(target.text, "ab");
        }

        function test_actsOnTouchDown() {
            const keys = make(keyboardComponent);
            const key = keyWithText(keys, "ц");
            mousePress(key);
            compare(target.text, "ц");
            mouseMove(scene, 5, 5);
            mouseRelease(scene, 5, 5);
            compare(target.text, "ц");
        }

        function test_shiftForOneCharacter() {
            const keys = make(keyboardComponent);
            const caps = findChild(keys, "capsKey");
            press(caps);
            verify(keys.isUpper);
            compare(caps.icon, "qrc:/vl4uikit/icons/caps-filled-" + (Theme.isDark ? "white" : "black") + ".svg");
            press(keyWithText(keys, "Й"));
            press(keyWithText(keys, "ц"));
            compare(target.text, "Йц");
            press(caps);
            press(findChild(keys, "spaceKey"));
            verify(!keys.isUpper, "a blank ends the shift");
            press(caps);
            press(caps);
            verify(!keys.isUpper, "a second press takes the shift back");
        }

        function test_capsLock() {
            const keys = make(keyboardComponent);
            const caps = findChild(keys, "capsKey");
            press(caps);
            press(caps);
            caps.doubleClicked();
            verify(keys.isForeveUpper);
            compare(caps.icon, "qrc:/vl4uikit/icons/caps-filled-line-" + (Theme.isDark ? "white" : "black") + ".svg");
            for (const ch of ["Ф", "Ы", "В"])
                press(keyWithText(keys, ch));
            compare(target.text, "ФЫВ");
            press(caps);
            verify(!keys.isForeveUpper && !keys.isUpper);
            press(keyWithText(keys, "а"));
            compare(target.text, "ФЫВа");
        }

        function test_upperCaseOnlyHost() {
            const keys = make(keyboardComponent);
            keys.isForeveUpper = true;
            keys.enableCaps = false;
            press(findChild(keys, "capsKey"));
            verify(keys.isForeveUpper, "the caps key takes no touches");
            press(keyWithText(keys, "К"));
            compare(target.text, "К");
        }

        function test_layouts() {
            const keys = make(keyboardComponent);
            compare(rowTexts(keys, "row1"), ["й", "ц", "у", "к", "е", "н", "г", "ш", "щ", "з", "х", "ъ"]);
            compare(findChild(keys, "modeKey").text, "?123");
            press(findChild(keys, "modeKey"));
            compare(findChild(keys, "modeKey").text, "AБВ");
            verify(!findChild(keys, "capsKey").visible);
            compare(rowTexts(keys, "row3"), ["*", "\"", "'", ":", ";", "!", "?", "=", "%"]);
            press(keyWithText(keys, "@"));
            compare(target.text, "@");
            press(findChild(keys, "modeKey"));
            press(findChild(keys, "globeKey"));
            const languages = findChild(keys, "languagePopup");
            tryCompare(languages, "opened", true);
            const english = findChild(languages.contentItem, "vllanguagepopup.row_en-US");
            verify(english);
            mouseClick(english);
            tryCompare(languages, "visible", false);
            compare(keys.currentCode, "en-US");
            compare(rowTexts(keys, "row1"), ["q", "w", "e", "r", "t", "y", "u", "i", "o", "p"]);
        }

        function test_enterInsertsNothing() {
            const keys = make(keyboardComponent);
            const spy = createTemporaryObject(spyComponent, scene, { target: keys, signalName: "enterClicked" });
            press(findChild(keys, "enterKey"));
            compare(spy.count, 1);
            compare(target.text, "");
            press(findChild(keys, "commaKey"));
            press(findChild(keys, "periodKey"));
            compare(target.text, ",.");
        }

        function test_keyWidths() {
            const keys = make(keyboardComponent);
            compare(keys.wrem, 60);
            compare(findChild(keys, "capsKey").width, 78);
            compare(findChild(keys, "enterKey").width, 120);
            compare(findChild(keys, "spaceKey").width, 335);
            compare(keys.height, 4 * 55 + 15);
        }

        function test_deleteRepeat_data() {
            return [{ tag: "keyboard", component: keyboardComponent }, { tag: "numpad", component: numpadComponent }];
        }

        function test_deleteRepeat(data) {
            const keys = make(data.component);
            target.text = "abcdef";
            target.cursorPosition = 6;
            const key = findChild(keys, "deleteKey");
            const repeat = findChild(keys, "deleteRepeat");
            mousePress(key);
            compare(target.text, "abcde", "one character on the press");
            verify(!repeat.running, "no repeat before the hold");
            key.pressAndHold();
            verify(repeat.running);
            tryCompare(target, "text", "");
            verify(repeat.running, "ticks go on at the start of the text");
            mouseRelease(key);
            verify(!repeat.running);
        }

        function test_numpad() {
            const keys = make(numpadComponent);
            for (const k of ["1", ",", "5", ".", "5", "-"])
                press(findChild(keys, "key" + k));
            compare(target.text, "1,5.5-");
            compare(target.cursorPosition, 6);
            target.text = "123";
            target.cursorPosition = 1;
            press(findChild(keys, "key9"));
            compare(target.text, "1923");
            compare(target.cursorPosition, 2);
            press(findChild(keys, "deleteKey"));
            compare(target.text, "123");
            compare(target.cursorPosition, 1);
            press(findChild(keys, "spaceKey"));
            compare(target.text, "1 23");
            const spy = createTemporaryObject(spyComponent, scene, { target: keys, signalName: "enterClicked" });
            press(findChild(keys, "enterKey"));
            compare(spy.count, 1);
            compare(target.text, "1 23");
        }

        function test_numpadBlockCentred() {
            const holder = createTemporaryQmlObject("import QtQuick; Item { width: 600; height: 300 }", scene);
            const keys = createTemporaryObject(numpadComponent, holder);
            const block = findChild(keys, "block");
            compare(block.width, 235);
            compare(block.x, 182.5);
            compare(keys.height, 235);
        }
    }
}
