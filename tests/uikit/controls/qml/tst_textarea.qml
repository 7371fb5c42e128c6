import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4UiKit

Item {
    id: scene
    width: 375
    height: 812

    Component {
        id: areaComponent
        VLTextArea {
            width: 300
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "TextArea"
        when: windowShown

        function test_limitAcceptsExactlyMaxLength() {
            const area = createTemporaryObject(areaComponent, scene);
            const full = "a".repeat(1024);
            area.text = full;
            compare(area.text.length, 1024);
            area.textArea.forceActiveFocus();
            area.textArea.cursorPosition = 10;
            keyClick("b");
            compare(area.text, full, "a keystroke past the limit is refused");
            compare(area.textArea.cursorPosition, 11);
        }

        function test_changesPastLimitRefusedWhole_data() {
            return [
                { tag: "assigned, nothing before", before: "", change: "x".repeat(1025), result: "" },
                { tag: "assigned over a text", before: "abc", change: "x".repeat(2000), result: "abc" },
                { tag: "assigned small", before: "abc", change: "y".repeat(1024), result: "y".repeat(1024) }
            ];
        }

        function test_changesPastLimitRefusedWhole(data) {
            const area = createTemporaryObject(areaComponent, scene);
            area.text = data.before;
            area.text = data.change;
            compare(area.text, data.result);
        }

        function test_pasteNeverCutToFit() {
            const area = createTemporaryObject(areaComponent, scene);
            const helper = createTemporaryQmlObject("import QtQuick; TextEdit {}", scene);
            helper.text = "z".repeat(30);
            helper.selectAll();
            helper.copy();
            area.text = "a".repeat(1000);
            area.textArea.forceActiveFocus();
            area.textArea.cursorPosition = 1000;
            area.textArea.paste();
            compare(area.text, "a".repeat(1000), "nothing of the paste is kept");
            area.text = "a".repeat(994);
            area.textArea.cursorPosition = 994;
            area.textArea.paste();
            compare(area.text.length, 1024, "a paste that fits is taken");
        }

        function test_smallerLimit() {
            const area = createTemporaryObject(areaComponent, scene, { "maxLength": 3 });
            area.textArea.forceActiveFocus();
            for (const ch of "abcd")
                keyClick(ch);
            compare(area.text, "abc");
        }

        function test_headerAndBorder() {
            const area = createTemporaryObject(areaComponent, scene, { "headerText": "  " });
            compare(area.headerLabel.height, 0);
            compare(area.height, area.areaHeight);
            const box = findChild(area, "box");
            compare(box.border.width, 0);
            area.isError = true;
            compare(box.border.width, 1);
            compare(box.border.color, Theme.colorRed);
            area.isError = false;
            area.textArea.forceActiveFocus();
            compare(box.border.width, 1);
            compare(box.border.color, Theme.colorBrand);
            area.headerText = "Комментарий";
            compare(area.headerLabel.height, 24);
        }

        function test_clearArea() {
            const area = createTemporaryObject(areaComponent, scene);
            area.text = "abc";
            area.clearArea();
            compare(area.text, "");
            area.text = "x".repeat(2000);
            compare(area.text, "", "the emptied text is the last accepted one");
        }

        // A stored text comes back as it was stored while the user leaves it alone, whatever the
        // document made of its line ends and blanks, and as it stands once he changes it.
        function test_loadedTextSavedAsStored_data() {
            return [
                { tag: "CR LF", stored: "первая\r\nвторая\r\n" },
                { tag: "a lone CR", stored: "первая\rвторая" },
                { tag: "U+2028", stored: "первая\u2028вторая" },
                { tag: "no-break spaces", stored: "10\u00a0000\u00a0₽" },
                { tag: "plain", stored: "без сюрпризов" },
                { tag: "longer than the limit", stored: "д".repeat(1500) + "\r\n" },
                { tag: "nothing stored", stored: "" }
            ];
        }

        function test_loadedTextSavedAsStored(data) {
            const area = createTemporaryObject(areaComponent, scene);
            area.text = "черновик";
            area.loadText(data.stored);
            verify(area.text.indexOf("черновик") < 0, "the draft is gone");
            compare(area.textToSave, data.stored, "left alone, the stored text itself");
            area.textArea.forceActiveFocus();
            area.textArea.cursorPosition = 0;
            keyClick("z");
            compare(area.textToSave, area.text, "changed, the text as it stands");
            keyClick(Qt.Key_Backspace);
            compare(area.textToSave, data.stored, "changed back, the stored text again");
        }

        // The limit stands at a stored text's length for that loading only.
        function test_loadedTextRaisesTheLimitOnce() {
            const area = createTemporaryObject(areaComponent, scene);
            const stored = "ж".repeat(1500);
            area.loadText(stored);
            compare(area.text, stored, "shown whole");
            area.textArea.forceActiveFocus();
            area.textArea.cursorPosition = 1500;
            keyClick("y");
            compare(area.text, stored, "not lengthened");
            keyClick(Qt.Key_Backspace);
            keyClick("y");
            compare(area.text.length, 1500, "shortened, then back to its own length");
            area.loadText("коротко");
            area.text = "x".repeat(1025);
            compare(area.text, "коротко", "a short text loaded: the limit is back");
            area.loadText(stored);
            area.clearArea();
            area.text = "x".repeat(1025);
            compare(area.text, "", "emptied: the limit is back");
            compare(area.textToSave, "");
        }

        // A text loaded shows its start, however far the user had scrolled the last one and wherever he
        // left its cursor: the text area follows its cursor, and a key typed next goes at the start.
        function test_loadedTextShowsItsStart_data() {
            return [
                { tag: "loaded over one scrolled to its end", clearFirst: false, finger: false },
                { tag: "loaded again over one scrolled by a finger, the cursor left at the start", clearFirst: false,
                  finger: true },
                { tag: "guard: emptied, then loaded", clearFirst: true, finger: false }
            ];
        }

        function test_loadedTextShowsItsStart(data) {
            const area = createTemporaryObject(areaComponent, scene, { "areaHeight": 100 });
            const lines = Array.from({ length: 40 }, function (_, i) { return "строка " + (i + 1); }).join("\n");
            area.loadText(lines);
            const view = findChild(area, "view").contentItem;
            if (data.finger) {
                // A finger drags the text up: the view moves, the cursor stays where it was loaded.
                const touch = touchEvent(view);
                touch.press(0, view, 10, 90).commit();
                for (let y = 80; y >= 10; y -= 10) {
                    wait(20);
                    touch.move(0, view, 10, y).commit();
                }
                touch.release(0, view, 10, 10).commit();
                tryVerify(function () { return !view.moving && view.contentY > view.originY + 20; }, 5000,
                          "scrolled by the finger: " + view.contentY);
                compare(area.textArea.cursorPosition, 0);
                area.textArea.forceActiveFocus();
            } else {
                mouseClick(view, 10, 10);
                keyClick(Qt.Key_End, Qt.ControlModifier);
                tryVerify(function () { return view.atYEnd; }, 5000, "scrolled to its end");
            }
            if (data.clearFirst)
                area.clearArea();
            area.loadText(lines);
            waitForRendering(area);
            compare(view.contentY, view.originY, "loaded: at its start");
            verify(area.textArea.activeFocus);
            keyClick("z");
            compare(area.text.slice(0, 9), "zстрока 1", "typed at the start");
            waitForRendering(area);
            compare(view.contentY, view.originY, "typed: still at its start");
        }
    }
}
