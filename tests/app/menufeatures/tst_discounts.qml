import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4App
import vl4UiKit

// The ready and free discount dialogs, wired to the menu page's real bindings as the page wires
// them, so that every estimate on screen is the binding's own price.
Item {
    id: scene
    width: 375
    height: 812

    readonly property var readyBinding: AppCore.menuPage.discountReadyDialogBinding
    readonly property var numpadBinding: AppCore.menuPage.discountNumpadDialogBinding

    ListModel {
        id: discounts
    }

    Component {
        id: readyComponent
        DiscountReadyDialog {
            property var applied: []
            property int rejections: 0
            currency: "₽"
            subtitle: "Выберите скидку"
            model: discounts
            priceBefore: scene.readyBinding.priceBefore
            priceAfter: scene.readyBinding.priceAfter
            onDiscountSizeChanged: scene.readyBinding.discountSize = discountSize
            onDiscountTypeChanged: scene.readyBinding.discountType = discountType
            onApplyDiscount: (discountId) => applied.push(discountId)
            onRejected: rejections++
        }
    }

    Component {
        id: numpadComponent
        DiscountNumpadDialog {
            property int accepts: 0
            property int rejections: 0
            currency: "₽"
            footerPrice: scene.numpadBinding.footerPrice
            footerText: scene.numpadBinding.footerText
            isOnlyPriceInput: scene.numpadBinding.isOnlyPriceInput
            priceAfter: scene.numpadBinding.priceAfter
            priceBefore: scene.numpadBinding.priceBefore
            title: scene.numpadBinding.title
            type: scene.numpadBinding.type
            onAboutToShow: {
                cash = scene.numpadBinding.cash
                isPercent = scene.numpadBinding.isPercent
            }
            onCashChanged: scene.numpadBinding.cash = cash
            onIsPercentChanged: scene.numpadBinding.isPercent = isPercent
            onAccepted: {
                scene.numpadBinding.cash = cash
                scene.numpadBinding.isPercent = isPercent
                accepts++
            }
            onRejected: rejections++
        }
    }

    TestCase {
        name: "ReadyDiscount"
        when: windowShown

        function init() {
            discounts.clear();
            readyBinding.currentPrice = 10000;
            readyBinding.discount = 0;
        }

        function fill(rows) {
            for (const row of rows)
                discounts.append(Object.assign({ "calcType": "percent", "percent": 0, "sum": 0 }, row));
        }

        function openDialog() {
            const dialog = createTemporaryObject(readyComponent, scene);
            dialog.open();
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        function row(dialog, id) {
            tryVerify(() => findChild(dialog.contentItem, "discount_ready_dialog.row_" + id) !== null, 5000, "row " + id);
            return findChild(dialog.contentItem, "discount_ready_dialog.row_" + id);
        }

        function acceptButton(dialog) {
            return findChild(dialog.footer, "discount_ready_dialog.accept_button");
        }

        function priceAfterLabel(dialog) {
            return findChild(dialog.contentItem, "discount_ready_dialog.price_after");
        }

        function test_choice_data() {
            return [
                { tag: "10 %", id: 1, amount: "10 %", after: 9000, enabled: true, summary: "Со скидкой: ~ 90,00 ₽" },
                { tag: "12.5 % with a point", id: 2, amount: "12.5 %", after: 8750, enabled: true, summary: "Со скидкой: ~ 87,50 ₽" },
                { tag: "the whole price", id: 3, amount: "100,00 ₽", after: 0, enabled: true, summary: "Со скидкой: ~ 0,00 ₽" },
                { tag: "a kopeck over the price", id: 4, amount: "100,01 ₽", after: -1, enabled: false, summary: "Со скидкой: ~ -0,01 ₽", red: true }
            ];
        }

        function test_choice(data) {
            fill([{ "id": 1, "name": "Скидка постоянного гостя", "percent": 1000 },
                  { "id": 2, "name": "Счастливые часы", "percent": 1250 },
                  { "id": 3, "name": "Сотня", "calcType": "sum", "sum": 10000 },
                  { "id": 4, "name": "Сотня с копейкой", "calcType": "sum", "sum": 10001 }]);
            const dialog = openDialog();
            compare(priceAfterLabel(dialog).text, "Скидка не выбрана");
            verify(!acceptButton(dialog).enabled);
            const chosen = row(dialog, data.id);
            compare(findChild(chosen, "discount_ready_dialog.amount").text, data.amount);
            mouseClick(chosen);
            compare(dialog.discountId, data.id);
            compare(chosen.border.color, Theme.colorBrand);
            tryCompare(dialog, "priceAfter", data.after);
            compare(priceAfterLabel(dialog).text, data.summary);
            compare(priceAfterLabel(dialog).color, data.red ? Theme.colorRed : Theme.colorTextPrimary);
            compare(acceptButton(dialog).enabled, data.enabled);
            mouseClick(acceptButton(dialog));
            compare(dialog.applied, data.enabled ? [data.id] : []);
            verify(dialog.opened, "the action closes it");
        }

        function test_reopeningClearsTheChoice() {
            fill([{ "id": 7, "name": "Скидка", "percent": 500 }]);
            const dialog = openDialog();
            mouseClick(row(dialog, 7));
            tryCompare(readyBinding, "discountSize", 500);
            dialog.close();
            dialog.open();
            tryCompare(dialog, "opened", true);
            compare([dialog.discountId, dialog.discountSize, dialog.discountType], [0, 0, ""]);
            tryCompare(readyBinding, "discountSize", 0);
            compare(priceAfterLabel(dialog).text, "Скидка не выбрана");
        }

        function test_height_data() {
            return [
                { tag: "no discounts: one row high", count: 0, rows: 1 },
                { tag: "three", count: 3, rows: 3 },
                { tag: "five: four rows and a scroll", count: 5, rows: 4 }
            ];
        }

        function test_height(data) {
            const rows = [];
            for (let i = 1; i <= data.count; ++i)
                rows.push({ "id": i, "name": "Скидка " + i, "percent": i * 100 });
            fill(rows);
            const dialog = openDialog();
            const list = findChild(dialog.contentItem, "discount_ready_dialog.view");
            compare(list.height, data.rows * 72 - 4);
            compare(findChild(dialog.contentItem, "discount_ready_dialog.empty").visible, data.count === 0);
            if (data.count > 4)
                verify(list.contentHeight > list.height);
        }

        function test_leftByEscapeOnly() {
            fill([{ "id": 1, "name": "Скидка", "percent": 1000 }]);
            const dialog = openDialog();
            mouseClick(scene, 4, 4);
            verify(dialog.opened);
            compare(dialog.rejections, 0);
            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
            compare(dialog.rejections, 1);
        }

        function test_nameShownAsPlainText() {
            fill([{ "id": 1, "name": "<b>Жирная</b> скидка", "percent": 1000 }]);
            const dialog = openDialog();
            const label = findChild(row(dialog, 1), "discount_ready_dialog.amount").parent.children[1];
            compare(label.text, "<b>Жирная</b> скидка");
            compare(label.textFormat, Text.PlainText);
        }
    }

    TestCase {
        name: "FreeDiscount"
        when: windowShown

        function init() {
            numpadBinding.type = "free_discount";
            numpadBinding.title = "Свободная скидка";
            numpadBinding.cash = "";
            numpadBinding.isPercent = false;
            numpadBinding.footerText = "";
            numpadBinding.footerPrice = 0;
            numpadBinding.isOnlyPriceInput = false;
            numpadBinding.currentPrice = 10000;
            numpadBinding.discount = 0;
        }

        function asFreePrice(preset, minimum) {
            numpadBinding.type = "free_price";
            numpadBinding.title = "Свободная цена";
            numpadBinding.cash = preset;
            numpadBinding.currentPrice = 15000;
            numpadBinding.footerPrice = minimum;
            numpadBinding.footerText = "Минимальная цена";
            numpadBinding.isOnlyPriceInput = true;
        }

        function openDialog() {
            const dialog = createTemporaryObject(numpadComponent, scene);
            dialog.open();
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        function key(dialog, name) {
            return findChild(dialog.contentItem, "numpad.key_" + (name === "," ? "comma" : name === "del" ? "delete" : name));
        }

        function type(dialog, keys) {
            for (const name of keys)
                mouseClick(key(dialog, name));
        }

        function percentMode(dialog) {
            mouseClick(findChild(dialog.contentItem, "discount_numpad.percent_mode"));
        }

        function text(dialog, name) {
            return findChild(dialog.contentItem, name).text;
        }

        function acceptButton(dialog) {
            return findChild(dialog.footer, "discount_numpad.accept_button");
        }

        function test_checks_data() {
            return [
                { tag: "empty", keys: [], percent: false, error: "", valid: false, after: 10000 },
                { tag: "100 %", keys: ["1", "0", "0"], percent: true, error: "", valid: true, after: 0, discount: "100 %" },
                { tag: "101 %", keys: ["1", "0", "1"], percent: true, error: "Скидка не может превышать 100 %", valid: false },
                { tag: "12,5 then percent", keys: ["1", "2", ",", "5"], percent: true, error: "Введите целое число процентов", valid: false },
                { tag: "12 and a comma, then percent", keys: ["1", "2", ","], percent: true, error: "", valid: true, after: 8800 },
                { tag: "money over the price", keys: ["1", "0", "1"], percent: false, error: "Скидка больше цены позиции",
                  valid: false, after: -100, discount: "101,00 ₽" },
                { tag: "zero is valid", keys: ["0"], percent: false, error: "", valid: true, after: 10000 }
            ];
        }

        function test_checks(data) {
            const dialog = openDialog();
            type(dialog, data.keys);
            if (data.percent)
                percentMode(dialog);
            tryCompare(numpadBinding, "isPercent", data.percent);
            if (data.after !== undefined) {
                tryCompare(dialog, "priceAfter", data.after);
                compare(text(dialog, "discount_numpad.result_label"), UiUtils.formatMoney(data.after) + " ₽");
            }
            compare(dialog.inputError, data.error);
            compare(findChild(dialog.contentItem, "discount_numpad.error_label").visible, data.error !== "");
            compare(acceptButton(dialog).enabled, data.valid);
            if (data.discount)
                compare(text(dialog, "discount_numpad.discount_label"), data.discount);
            compare(key(dialog, ",").children[0].visible, !data.percent, "no comma while a percentage is typed");
            mouseClick(acceptButton(dialog));
            compare(dialog.accepts, data.valid ? 1 : 0);
            verify(dialog.opened, "the action closes it");
            if (data.valid)
                compare(numpadBinding.cash, dialog.cash);
        }

        function test_emptyPercentShowsZero() {
            const dialog = openDialog();
            percentMode(dialog);
            compare(text(dialog, "discount_numpad.discount_label"), "0 %");
            verify(!acceptButton(dialog).enabled);
        }

        function test_freePrice_data() {
            return [
                { tag: "preset shown in roubles", keys: [], cash: "150,00", error: "", valid: true },
                { tag: "preset given in roubles stays", preset: "150,00", keys: [], cash: "150,00", error: "",
                  valid: true },
                { tag: "first digit replaces the preset", keys: ["2"], cash: "2", error: "Минимальная цена: 120,00 ₽", valid: false },
                { tag: "delete first keeps the rest", keys: ["del"], cash: "150,0", error: "", valid: true },
                { tag: "a kopeck under the minimum", keys: ["1", "1", "9", ",", "9", "9"], cash: "119,99",
                  error: "Минимальная цена: 120,00 ₽", valid: false },
                { tag: "the minimum", keys: ["1", "2", "0"], cash: "120", error: "", valid: true }
            ];
        }

        function test_freePrice(data) {
            asFreePrice(data.preset === undefined ? "15000" : data.preset, 12000);
            const dialog = openDialog();
            compare(findChild(dialog.contentItem, "discount_numpad.title").text, "Цена позиции");
            verify(!findChild(dialog.contentItem, "discount_numpad.discount_label").parent.parent.visible,
                   "no discount row in price mode");
            type(dialog, data.keys);
            compare(dialog.cash, data.cash);
            tryCompare(numpadBinding, "cash", data.cash);
            compare(dialog.inputError, data.error);
            compare(acceptButton(dialog).enabled, data.valid);
        }

        function test_closingStartsTheNextOpeningEmpty() {
            const dialog = openDialog();
            type(dialog, ["5", "0"]);
            percentMode(dialog);
            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
            compare(dialog.rejections, 1);
            compare([dialog.cash, dialog.isPercent], ["", false]);
            tryCompare(numpadBinding, "cash", "");
            compare(numpadBinding.isPercent, false);
            dialog.open();
            tryCompare(dialog, "opened", true);
            compare(text(dialog, "discount_numpad.value"), "0");
            verify(findChild(dialog.contentItem, "discount_numpad.money_mode").checked);
        }

        function test_outsideTouchLeavesItOpen() {
            const dialog = openDialog();
            mouseClick(scene, 4, 4);
            verify(dialog.opened);
            compare(dialog.rejections, 0);
        }
    }
}
