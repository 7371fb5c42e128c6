import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4UiKit

Item {
    id: scene
    width: 375
    height: 812

    Component {
        id: dotComponent
        VLNotifyDot {}
    }

    Component {
        id: spinBoxComponent
        VLSpinBox {}
    }

    Component {
        id: spinCounterComponent
        VLSpinCounter {}
    }

    Component {
        id: timeCounterComponent
        VLTimeCounter {}
    }

    Component {
        id: radioComponent
        VLRadioButton {
            width: 200
            height: 40
            text: "Мужской"
        }
    }

    Component {
        id: switchComponent
        VLSwitch {
            text: "Звук"
        }
    }

    Component {
        id: tabComponent
        VLTabButton {
            isCurrent: false
            text: "Принтеры"
        }
    }

    Component {
        id: indicatorComponent
        VLScrollIndicator {}
    }

    Component {
        id: toolBarComponent
        VLToolBar {}
    }

    Component {
        id: kegComponent
        KegLabel {
            quantity: 50
            usedQuantity: 0
        }
    }

    Component {
        id: rowComponent
        VLTitleValueRow {}
    }

    Component {
        id: flowComponent
        VLValueFlow {}
    }

    Component {
        id: textComponent
        VLTitleValueText {
            title: "Открыта"
            value: ""
        }
    }

    Component {
        id: pageComponent
        VLPage {}
    }

    Component {
        id: footerComponent
        Footer {}
    }

    Component {
        id: waiterComponent
        VLWaiter {}
    }

    Component {
        id: plainRect
        Rectangle {
            width: 10
            height: 10
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "Everyday"
        when: windowShown

        function init() {
            Theme.isEnabledEffects = false;
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, scene, { "target": target, "signalName": signalName });
        }

        function test_notifyDot_data() {
            return [
                { tag: "zero", type: "label", points: 0, shown: false, text: "" },
                { tag: "negative", type: "label", points: -3, shown: false, text: "" },
                { tag: "seven", type: "label", points: 7, shown: true, text: "7" },
                { tag: "ninety-nine", type: "label", points: 99, shown: true, text: "99" },
                { tag: "a hundred capped", type: "label", points: 100, shown: true, text: "99+" },
                { tag: "a thousand capped", type: "label", points: 1000, shown: true, text: "99+" },
                { tag: "other word is a label", type: "badge", points: 5, shown: true, text: "5" },
                { tag: "dot", type: "dot", points: 250, shown: true, text: undefined }
            ];
        }

        function test_notifyDot(data) {
            const dot = createTemporaryObject(dotComponent, scene, { "type": data.type, "points": data.points });
            compare(dot.visible, data.shown);
            compare(dot.item !== null, data.shown, "the inner item exists only while shown");
            if (!data.shown)
                return;
            if (data.type === "dot") {
                compare(dot.width, 6);
                compare(dot.height, 6);
            } else {
                compare(dot.item.text, data.text);
                compare(dot.item.background.width, dot.item.contentWidth + 10);
                compare(dot.width, dot.item.contentWidth + 5);
            }
        }

        function test_notifyDotRecreated() {
            const dot = createTemporaryObject(dotComponent, scene, { "points": 3 });
            const first = dot.item;
            dot.points = 0;
            compare(dot.item, null);
            dot.points = 3;
            verify(dot.item !== null && dot.item !== first);
            dot.visible = true;
            dot.points = 0;
            compare(dot.item.text, "0", "a badge kept shown by its user shows 0");
        }

        function test_spinBox_data() {
            return [
                { tag: "zero with the default min", props: { value: 0 }, minus: false, plus: true, text: "0 " },
                { tag: "half", props: { value: 0.5 }, minus: true, plus: true, text: "0.5 " },
                { tag: "at min", props: { value: 2, min: 2 }, minus: false, plus: true, text: "2 " },
                { tag: "at max", props: { value: 99, max: 99 }, minus: true, plus: false, text: "99 " },
                { tag: "never clamped", props: { value: 120, max: 99 }, minus: true, plus: false, text: "120 " },
                { tag: "to does not bound", props: { value: 99, to: 99 }, minus: true, plus: true, text: "99 " },
                { tag: "unset value", props: {}, minus: false, plus: false, text: undefined },
                { tag: "suffix", props: { value: 3, suffix: "шт" }, minus: true, plus: true, text: "3 шт" }
            ];
        }

        function test_spinBox(data) {
            const box = createTemporaryObject(spinBoxComponent, scene, data.props);
            const minus = findChild(box, "minus");
            const plus = findChild(box, "plus");
            compare(minus.enabled, data.minus);
            compare(plus.enabled, data.plus);
            compare(minus.color, data.minus ? Theme.colorBrand : Theme.colorTextDisable);
            if (data.text !== undefined)
                compare(findChild(box, "value").text, data.text);
            const modified = spy(box, "valueModified");
            const down = spy(box, "decreaseClicked");
            const up = spy(box, "increaseClicked");
            const order = [];
            box.valueModified.connect(() => order.push("modified"));
            box.decreaseClicked.connect(() => order.push("decrease"));
            box.increaseClicked.connect(() => order.push("increase"));
            mouseClick(minus);
            mouseClick(plus);
            compare(down.count, data.minus ? 1 : 0);
            compare(up.count, data.plus ? 1 : 0);
            compare(modified.count, down.count + up.count);
            if (data.minus)
                compare(order.slice(0, 2), ["modified", "decrease"]);
            compare(box.value, data.props.value, "the box never changes its value");
        }

        function test_spinBoxDisabled() {
            const box = createTemporaryObject(spinBoxComponent, scene, { "value": 3, "enabled": false });
            const modified = spy(box, "valueModified");
            mouseClick(findChild(box, "minus"));
            mouseClick(findChild(box, "plus"));
            compare(modified.count, 0);
            compare(findChild(box, "minus").color, Theme.colorTextDisable);
            compare(findChild(box, "value").color, Theme.colorBackgroundAdditive);
        }

        function test_spinCounterWraps_data() {
            return [
                { tag: "hours up past 23", from: 0, to: 23, value: 23, arrow: "up", result: 0, text: "00" },
                { tag: "hours down past 0", from: 0, to: 23, value: 0, arrow: "down", result: 23, text: "23" },
                { tag: "minutes up past 59", from: 0, to: 59, value: 59, arrow: "up", result: 0, text: "00" },
                { tag: "up to zero, not from", from: 5, to: 10, value: 10, arrow: "up", result: 0, text: "00" },
                { tag: "down below from", from: 5, to: 10, value: 5, arrow: "down", result: 10, text: "10" },
                { tag: "no upper bound", from: undefined, to: undefined, value: 99, arrow: "up", result: 100, text: "100" },
                { tag: "step", from: 0, to: 23, value: 6, arrow: "up", result: 7, text: "07" }
            ];
        }

        function test_spinCounterWraps(data) {
            const counter = createTemporaryObject(spinCounterComponent, scene, { "from": data.from, "to": data.to, "value": data.value });
            mouseClick(findChild(counter, data.arrow));
            compare(counter.value, data.result);
            compare(findChild(counter, "number").text, data.text);
        }

        function test_timeCounterReportsOnlyUserChanges() {
            const counter = createTemporaryObject(timeCounterComponent, scene, { "hoursValue": 23 });
            const hours = spy(counter, "hoursChanged");
            const minutes = spy(counter, "minutesChanged");
            mouseClick(findChild(findChild(counter, "hours"), "up"));
            compare(hours.count, 1);
            compare(hours.signalArguments[0][0], 0);
            counter.hoursValue = 0;
            counter.hoursValue = 9;
            compare(findChild(findChild(counter, "hours"), "number").text, "09");
            compare(hours.count, 1, "values written from outside are not reported");
            mouseClick(findChild(findChild(counter, "minutes"), "down"));
            compare(minutes.signalArguments[0][0], 59);
        }

        function test_timeCounterSeconds() {
            const counter = createTemporaryObject(timeCounterComponent, scene);
            const row = findChild(counter, "row");
            verify(!findChild(counter, "seconds").visible);
            tryCompare(row, "width", 116);
            counter.visibleSeconds = true;
            tryCompare(row, "width", 196);
            compare(row.x, counter.width / 2 - 98);
            const seconds = spy(counter, "secondsChanged");
            mouseClick(findChild(findChild(counter, "seconds"), "down"));
            compare(seconds.signalArguments[0][0], 59);
        }

        function test_radioNeverTogglesItself() {
            const radio = createTemporaryObject(radioComponent, scene);
            const clicked = spy(radio, "clicked");
            mouseClick(radio);
            compare(clicked.count, 1);
            verify(!radio.checked);
            radio.checked = true;
            mouseClick(radio);
            compare(clicked.count, 2);
            verify(radio.checked);
            radio.enabled = false;
            mouseClick(radio);
            compare(clicked.count, 2);
        }

        function test_radioSchemes_data() {
            return [
                { tag: "default secondary", type: "secondary", own: "#123456", expected: "#64CC64" },
                { tag: "primary", type: "primary", own: "#123456", expected: "#009CF3" },
                { tag: "no scheme", type: "", own: "#123456", expected: "#123456" }
            ];
        }

        function test_radioSchemes(data) {
            const radio = createTemporaryObject(radioComponent, scene, { "checked": true, "checkedColor": data.own, "type": data.type });
            verify(Qt.colorEqual(findChild(radio, "mark").border.color, data.expected));
            verify(Qt.colorEqual(findChild(radio, "dot").color, data.expected));
        }

        function test_radioMirror() {
            const radio = createTemporaryObject(radioComponent, scene, { "padding": 0 });
            compare(findChild(radio, "mark").x, radio.width - 24);
            compare(findChild(radio, "label").rightPadding, 24);
            radio.mirror = true;
            compare(findChild(radio, "mark").x, 0);
            compare(findChild(radio, "label").leftPadding, 24);
        }

        function test_switch() {
            const sw = createTemporaryObject(switchComponent, scene);
            const track = findChild(sw, "track");
            const knob = findChild(sw, "knob");
            compare(knob.x, 2);
            let checkedAtClick = null;
            sw.clicked.connect(() => checkedAtClick = sw.checked);
            mouseClick(sw);
            compare(checkedAtClick, true);
            compare(track.color, Theme.colorGreen);
            tryCompare(knob, "x", 22);
            sw.enabled = false;
            compare(track.color, Theme.colorTextDisable);
            compare(knob.color, Theme.colorBackgroundLight);
            compare(findChild(sw, "label").color, Theme.colorTextPrimary);
            compare(findChild(sw, "label").leftPadding, 56);
        }

        function test_tabButton() {
            const tab = createTemporaryObject(tabComponent, scene);
            const underline = findChild(tab, "underline");
            compare(underline.color, Theme.colorStrokeLight);
            compare(underline.height, 2);
            tab.isCurrent = true;
            compare(underline.color, Theme.colorBrand);
            compare(tab.width, tab.label.implicitWidth + 24);
        }

        function test_scrollIndicator() {
            const holder = createTemporaryQmlObject("import QtQuick; Item { width: 200; height: 300 }", scene);
            const bar = createTemporaryObject(indicatorComponent, holder, { "position": 40, "size": 100 });
            compare(bar.x, 198);
            compare(bar.y, 40);
            compare(bar.height, 100);
            bar.active = false;
            verify(!bar.visible);
            bar.active = true;
            verify(bar.opacity < 1, "fades in from 0");
            tryCompare(bar, "opacity", 1);
            bar.orientation = Qt.Horizontal;
            compare(bar.y, 298);
            compare(bar.x, 40);
            compare(bar.width, 100);
        }

        function test_toolBar() {
            const bar = createTemporaryObject(toolBarComponent, scene, { "width": 360, "model": ["Зал", "Бар", "Веранда"] });
            const clicked = spy(bar, "clicked");
            compare(bar.currentIndex, 0);
            const third = findChild(bar, "item2");
            tryCompare(third, "width", 120);
            mouseClick(third);
            compare(bar.currentIndex, 2);
            compare(clicked.signalArguments[0][0], 2);
            tryCompare(findChild(bar, "highlight"), "x", 240);
            mouseClick(third);
            compare(clicked.count, 2, "the selected item reports again");
            bar.currentIndex = -1;
            tryCompare(findChild(bar, "highlight"), "width", 0);
            bar.enabled = false;
            mouseClick(findChild(bar, "item0"));
            compare(clicked.count, 2);
            compare(bar.opacity, 0.5);
        }

        function test_toolBarCounters() {
            const bar = createTemporaryObject(toolBarComponent, scene, { "fitToContent": true, "model": [{ "name": "Заказы", "number": 0 }, { "name": "Счета" }, "Все"] });
            const withCounter = findChild(bar, "item0");
            compare(findChild(withCounter, "counter").visible, true);
            compare(findChild(findChild(bar, "item1"), "counter").visible, false);
            compare(findChild(findChild(bar, "item2"), "counter").visible, false);
            const name = findChild(findChild(bar, "item1"), "name");
            tryCompare(findChild(bar, "item1"), "width", name.implicitWidth + 48);
            const defaultBar = createTemporaryObject(toolBarComponent, scene);
            compare(defaultBar.model.length, 2);
        }

        function test_kegLabel_data() {
            return [
                { tag: "full", quantity: 50, used: 0, unit: false, icon: "keg-full", text: "50" },
                { tag: "full with unit", quantity: 50, used: 0, unit: true, icon: "keg-full", text: "50 л" },
                { tag: "80 per cent", quantity: 50, used: 10, unit: false, icon: "keg-green", text: "40" },
                { tag: "two thirds left", quantity: 3, used: 1, unit: false, icon: "keg-green", text: "2" },
                { tag: "one third left", quantity: 3, used: 2, unit: false, icon: "keg-orange", text: "1" },
                { tag: "exactly 66", quantity: 100, used: 34, unit: false, icon: "keg-orange", text: "66" },
                { tag: "exactly 33", quantity: 100, used: 67, unit: false, icon: "keg-red", text: "33" },
                { tag: "poured out", quantity: 50, used: 50, unit: false, icon: "keg-empty", text: "0" },
                { tag: "no volume", quantity: 0, used: 5, unit: false, icon: "keg-empty", text: "-5" },
                { tag: "over-poured", quantity: 50, used: 60, unit: false, icon: "keg-empty", text: "-10" },
                { tag: "negative use", quantity: 50, used: -5, unit: false, icon: "keg-empty", text: "55" },
                { tag: "fraction", quantity: 30, used: 0.5, unit: true, icon: "keg-green", text: "29.5 л" }
            ];
        }

        function test_kegLabel(data) {
            const keg = createTemporaryObject(kegComponent, scene, { "quantity": data.quantity, "usedQuantity": data.used, "showMeasurement": data.unit });
            compare(String(findChild(keg, "kegIcon").source), "qrc:/vl4uikit/icons/" + data.icon + ".svg");
            compare(findChild(keg, "quantityText").text, data.text);
        }

        function test_effectOnlyWhileEffectsOn() {
            const keg = createTemporaryObject(kegComponent, scene);
            const text = findChild(keg, "quantityText");
            compare(text.layer.enabled, false);
            compare(text.layer.effect, null);
            Theme.isEnabledEffects = true;
            compare(text.layer.enabled, true);
            verify(text.layer.effect !== null);
            Theme.isEnabledEffects = false;
            compare(text.layer.enabled, false);
            compare(text.layer.effect, null);
        }

        function test_titleValueRow() {
            const holder = createTemporaryQmlObject("import QtQuick; Item { width: 400; height: 100 }", scene);
            const row = createTemporaryObject(rowComponent, holder, { "model": [
                { "quantity": "120", "type": "ккал" }, { "quantity": "5.00", "type": "белки" },
                { "quantity": "", "type": "жиры" }, { "quantity": "1", "type": "" }] });
            compare(row.spacing, 60);
            tryVerify(() => row.itemAtIndex(3) !== null);
            tryCompare(row.itemAtIndex(1), "x", 109);
            tryCompare(row.itemAtIndex(3), "x", 327);
            verify(!row.interactive);
            compare(findChild(row.itemAtIndex(2), "type").visible, false, "no quantity, no type");
            row.model = [{ "quantity": "1", "type": "шт" }];
            compare(row.spacing, 0, "one cell gets no NaN spacing");
            row.model = [];
            compare(row.spacing, 0);
        }

        function test_valueFlowAndText() {
            const holder = createTemporaryQmlObject("import QtQuick; Item { width: 200; height: 100 }", scene);
            const flow = createTemporaryObject(flowComponent, holder, { "title": "Состав: ", "model": ["мука", "вода", "соль"] });
            compare(flow.count, 3);
            const texts = [];
            for (let i = 1; i < flow.children.length; ++i)
                if (flow.children[i].text !== undefined)
                    texts.push(flow.children[i].text);
            compare(texts, ["мука,", "вода,", "соль"]);
            flow.model = [];
            compare(flow.count, 0);
            const text = createTemporaryObject(textComponent, scene);
            compare(findChild(text, "title").text, "Открыта:");
        }

        function test_page() {
            const page = createTemporaryObject(pageComponent, scene, { "width": 100, "height": 50 });
            const back = createTemporaryObject(plainRect, scene);
            page.background = back;
            compare(back.parent, page);
            compare(back.z, -1);
            page.width = 300;
            compare(back.width, 300);
            compare(back.height, 50);
            page.background = null;
            compare(back.parent, page);
        }

        function test_footer() {
            const holder = createTemporaryQmlObject("import QtQuick; Item { width: 320; height: 200 }", scene);
            const footer = createTemporaryObject(footerComponent, holder);
            compare(footer.width, 320);
            compare(footer.height, 104);
            compare(findChild(footer, "fill").y, 1);
            compare(findChild(footer, "border").color, Theme.colorStrokeDark);
        }

        function test_waiterRunsOnlyShownAndEnabled() {
            const waiter = createTemporaryObject(waiterComponent, scene);
            tryVerify(() => waiter.angle > 180, 5000);
            waiter.enabled = false;
            const frozen = waiter.angle;
            waiter.enabled = true;
            tryVerify(() => waiter.angle < 90, 5000, "turning again starts over from 0");
            waiter.visible = false;
            const hidden = waiter.angle;
            waiter.visible = true;
            tryVerify(() => waiter.angle < 90, 5000);
        }
    }
}
