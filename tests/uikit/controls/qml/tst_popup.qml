import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4UiKit

Item {
    id: scene
    width: 375
    height: 812

    readonly property var entries: [
        { "type": "comment", "text": "Комментарий", "icon": "", "points": 2 },
        { "type": "divide", "text": "Разделить заказ", "icon": "", "visible": false },
        { "type": "delete", "text": "Удалить заказ", "icon": "", "points": -1 }
    ]

    Component {
        id: popupComponent
        VLPopup {
            y: 100
        }
    }

    Component {
        id: bannerComponent
        Rectangle {
            height: 40
            color: "red"
        }
    }

    Component {
        id: hiddenBanner
        Rectangle {
            height: 40
            visible: false
        }
    }

    SignalSpy {
        id: clickSpy
        signalName: "clicked"
    }

    TestCase {
        name: "Popup"
        when: windowShown

        function make(props) {
            const popup = createTemporaryObject(popupComponent, scene, props || { "model": scene.entries });
            verify(popup);
            clickSpy.clear();
            clickSpy.target = popup;
            return popup;
        }

        function openIt(popup) {
            popup.open();
            tryCompare(popup, "opened", true);
        }

        function rows(popup) {
            const repeater = findChild(popup.contentItem, "repeater");
            const result = [];
            for (let i = 0; i < repeater.count; ++i)
                result.push(repeater.itemAt(i));
            return result;
        }

        function test_stepping() {
            const popup = make();
            popup.next();
            compare(popup.selected, -1, "a closed menu does not step");
            popup.keyEnterPressed();
            openIt(popup);
            popup.keyEnterPressed();
            compare(clickSpy.count, 0, "nothing selected");
            const seen = [];
            for (let i = 0; i < 4; ++i) {
                popup.next();
                seen.push(popup.selected);
            }
            compare(seen, [0, 1, 2, 0]);
            popup.next();
            popup.keyEnterPressed();
            compare(clickSpy.count, 1);
            compare(clickSpy.signalArguments[0][0], "divide", "a hidden entry is counted and can be chosen");
            popup.close();
            tryCompare(popup, "visible", false);
            compare(popup.selected, -1, "closing drops the selection");
            popup.keyEnterPressed();
            compare(clickSpy.count, 1);
        }

        function test_emptyModelAndReplacedModel() {
            const popup = make({ "model": [] });
            openIt(popup);
            popup.next();
            compare(popup.selected, -1);
            compare(popup.height, 24);
            popup.model = scene.entries;
            popup.next();
            popup.next();
            popup.next();
            compare(popup.selected, 2);
            popup.model = [scene.entries[0]];
            popup.keyEnterPressed();
            compare(clickSpy.count, 0, "a selection past the end answers nothing");
        }

        function test_rowsAndHeight_data() {
            return [
                { tag: "no header", header: null, height: 24 + 2 * 56 },
                { tag: "header", header: bannerComponent, height: 24 + 48 + 2 * 56 },
                { tag: "hidden header", header: hiddenBanner, height: 24 + 2 * 56 }
            ];
        }

        function test_rowsAndHeight(data) {
            const popup = make({ "model": scene.entries, "header": data.header });
            openIt(popup);
            tryCompare(popup, "height", data.height);
            const all = rows(popup);
            compare(all.map(r => r.visible), [true, false, true]);
            compare(findChild(all[0], "dot").visible, true);
            compare(findChild(all[2], "dot").visible, false);
        }

        function test_tapAndPressLook() {
            const popup = make();
            openIt(popup);
            const row = rows(popup)[2];
            mousePress(row);
            compare(row.color, Theme.colorBackgroundPrimary);
            compare(findChild(row, "tile").color, Theme.colorBrand);
            mouseMove(row, row.width / 2, -200);
            compare(row.color, Qt.rgba(0, 0, 0, 0));
            mouseRelease(row, row.width / 2, -200);
            compare(clickSpy.count, 0, "released outside the row");
            mouseClick(row);
            compare(clickSpy.count, 1);
            compare(clickSpy.signalArguments[0][0], "delete");
            verify(popup.opened, "the host closes the menu");
        }
    }
}
