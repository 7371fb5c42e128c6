import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4App
import vl4UiKit
import vl4AppTest
import vl4MenuFeaturesTest

// Dialogs an action waits on: the weighed quantity, the removal reason over the point's real
// reasons, and the modifiers, whose every touch is a request written into the model.
Item {
    id: scene
    width: 375
    height: 812

    Component {
        id: bulkComponent
        BulkDialog {
            property var added: []
            property int rejections: 0
            currency: "кг"
            onAddClicked: (count) => added.push(count)
            onRejected: rejections++
        }
    }

    Component {
        id: causeComponent
        CauseDialog {
            property var chosen: []
            property int rejections: 0
            model: AppCore.menuPage.causeReasonModel
            onCauseClicked: (reasonUuid) => chosen.push(reasonUuid)
            onRejected: rejections++
        }
    }

    Component {
        id: modifierComponent
        ModifierDialog {
            property int accepts: 0
            property int rejections: 0
            currency: "₽"
            onAccepted: accepts++
            onRejected: rejections++
        }
    }

    // Rows as the modifier model gives them; the rules that answer a request are the model's own.
    ListModel {
        id: choices
        property string itemName: "Бургер <b>классический</b>"
        property string summaryText: "Сыр x1"
        property int totalPrice: 45000
        property bool ready: true
    }

    TestCase {
        name: "Bulk"
        when: windowShown

        function openWith(weight) {
            const dialog = createTemporaryObject(bulkComponent, scene);
            dialog.open();
            tryCompare(dialog, "opened", true);
            dialog.weight = weight;
            return dialog;
        }

        function type(dialog, keys) {
            for (const name of keys)
                mouseClick(findChild(dialog.contentItem, "numpad.key_" + (name === "," ? "comma" : name)));
        }

        function accept(dialog) {
            mouseClick(findChild(dialog.contentItem, "bulk_dialog.accept_button"));
        }

        function test_accept_data() {
            return [
                { tag: "preset 1 unchanged", weight: 1, keys: [], added: [1] },
                { tag: "preset written with a point", weight: "1.5", keys: [], added: [1.5] },
                { tag: "typing replaces the preset", weight: 1, keys: ["1", ",", "2", "5"], added: [1.25] },
                { tag: "largest the field takes", weight: 1, keys: ["9", "9", "9", "9", "9", ",", "9", "9", "9", "9"], added: [99999.999] },
                { tag: "empty", weight: "", keys: [], added: [] },
                { tag: "typed zero", weight: 1, keys: ["0"], added: [] }
            ];
        }

        function test_accept(data) {
            const dialog = openWith(data.weight);
            type(dialog, data.keys);
            accept(dialog);
            compare(dialog.added, data.added);
            const error = findChild(dialog.contentItem, "numpadinput.footer");
            if (data.added.length === 0) {
                compare(dialog.errorText, "Введите корректный вес");
                verify(error.visible, "the refusal is shown under the quantity");
                compare(error.text, "Введите корректный вес");
                compare(error.color, Theme.colorRed);
            } else {
                verify(!error.visible);
            }
            verify(dialog.opened, "the action closes it");
        }

        function test_reopeningClearsTheRefusal() {
            const dialog = openWith("");
            accept(dialog);
            compare(dialog.errorText, "Введите корректный вес");
            dialog.close();
            dialog.open();
            tryCompare(dialog, "opened", true);
            compare(dialog.errorText, "");
            verify(!findChild(dialog.contentItem, "numpadinput.footer").visible);
        }

        function test_leftByEscapeOrCancelOnly_data() {
            return [{ tag: "outside touch", how: "outside", rejections: 0 },
                    { tag: "Escape", how: "escape", rejections: 1 },
                    { tag: "Отмена", how: "cancel", rejections: 1 }];
        }

        function test_leftByEscapeOrCancelOnly(data) {
            const dialog = openWith(1);
            if (data.how === "outside")
                mouseClick(scene, 4, 4);
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape);
            else
                mouseClick(findChild(findChild(dialog.contentItem, "bulk_dialog.footer"), "statusdialog.reject_button"));
            compare(dialog.rejections, data.rejections);
            if (data.rejections)
                tryCompare(dialog, "visible", false);
            else
                verify(dialog.opened);
        }
    }

    TestCase {
        name: "Cause"
        when: windowShown

        readonly property var reasons: AppCore.menuPage.causeReasonModel

        // Two reasons for removed items and one for stock write-offs only, which the list leaves out.
        function initTestCase() {
            for (const row of [[9101, "r-spoilt", "Испорчено", 0, 1], [9102, "r-guest", "Гость <i>передумал</i>", 0, 1],
                               [9103, "r-stock", "Списание со склада", 1, 0]]) {
                const answer = TestCore.sql("INSERT INTO warehouse_writeoff_reason (id, uuid, name, for_writeoff, for_receipt_item)"
                                            + " VALUES (?, ?, ?, ?, ?)", row);
                verify(answer.length === 0, JSON.stringify(answer));
            }
            reasons.sourceModel.update();
            verify(TestCore.waitFor(() => reasons.rowCount() === 2), "the reasons for removed items");
        }

        function openDialog() {
            const dialog = createTemporaryObject(causeComponent, scene);
            dialog.open();
            tryCompare(dialog, "opened", true);
            waitForItemPolished(findChild(dialog.contentItem, "cause_dialog.reasons").parent);
            return dialog;
        }

        function reasonButtons(dialog) {
            const list = findChild(dialog.contentItem, "cause_dialog.reasons");
            const buttons = [];
            for (let i = 0; i < list.count; ++i)
                buttons.push(list.itemAt(i));
            return buttons;
        }

        function test_reasonChosenStaysOpen() {
            const dialog = openDialog();
            const buttons = reasonButtons(dialog);
            compare(buttons.map(button => button.text), ["Испорчено", "Гость <i>передумал</i>"]);
            mouseClick(buttons[1]);
            compare(dialog.chosen, ["r-guest"]);
            verify(dialog.opened, "the action closes it");
            compare(dialog.rejections, 0);
        }

        function test_leftByIconOrEscapeOnly_data() {
            return [{ tag: "outside touch", how: "outside", rejections: 0 },
                    { tag: "Escape", how: "escape", rejections: 1 },
                    { tag: "close icon", how: "icon", rejections: 1 }];
        }

        function test_leftByIconOrEscapeOnly(data) {
            const dialog = openDialog();
            if (data.how === "outside")
                mouseClick(scene, 4, 4);
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape);
            else
                mouseClick(findChild(dialog.contentItem, "cause_dialog.close"));
            compare(dialog.rejections, data.rejections);
            compare(dialog.chosen, []);
            if (data.rejections)
                tryCompare(dialog, "visible", false);
            else
                verify(dialog.opened);
        }

        function test_emptyListIsTheTitleAlone() {
            const dialog = createTemporaryObject(causeComponent, scene, { model: [] });
            dialog.open();
            tryCompare(dialog, "opened", true);
            tryCompare(dialog, "height", 24 + 48);
        }
    }

    TestCase {
        name: "Modifiers"
        when: windowShown

        function group(name, typeName, number, maxSteps) {
            return JSON.stringify({ "groupName": name, "typeName": typeName, "groupNumber": number, "maxSteps": maxSteps });
        }

        function fill(count) {
            choices.clear();
            choices.ready = true;
            const rows = [
                { type: "change", name: "Красный лук", group: group("Замена лука", "change", 1, 0), checked: true },
                { type: "add", name: "Сыр", group: group("", "add", 2, 3), multiple: true, checked: true, quantity: 1, maxStep: 2, price: "+50,00 ₽" },
                { type: "add", name: "Бекон", group: group("", "add", 2, 3), multiple: true, maxStep: 2, price: "+70,00 ₽" },
                { type: "add", name: "Картофель фри", group: group("Гарнир", "add", 3, 0), required: true, checked: true, quantity: 1 },
                { type: "add", name: "Салат", group: group("Гарнир", "add", 3, 0), required: true },
                { type: "remove", name: "Огурец", group: group("", "remove", 4, 0), checked: true },
                { type: "remove", name: "Помидор", group: group("", "remove", 4, 0) },
                { type: "add", name: "Соус", group: group("Соусы", "add", 5, 0), multiple: true, maxStep: 3 }
            ];
            for (const row of rows.slice(0, count)) {
                choices.append({ "type": row.type, "name": row.name, "image": "", "icon": "", "priceText": row.price || "",
                                 "isRequired": !!row.required, "isMultiple": !!row.multiple, "maxStep": row.maxStep || 1,
                                 "minStep": 0, "isChecked": !!row.checked, "quantity": row.quantity || 0, "groupName": row.group });
            }
        }

        function openDialog(props) {
            const dialog = createTemporaryObject(modifierComponent, scene, props);
            dialog.open();
            tryCompare(dialog, "opened", true);
            waitForItemPolished(findChild(dialog.contentItem, "modifier_dialog.view"));
            return dialog;
        }

        function test_groupTexts_data() {
            return [
                { tag: "named additions", json: group("Соусы", "add", 5, 0), title: "Соусы", limit: "" },
                { tag: "unnamed additions", json: group("", "add", 2, 3), title: "Добавки", limit: "Максимальное количество: 3" },
                { tag: "unnamed replacements", json: group("", "change", 1, 0), title: "Замены", limit: "" },
                { tag: "composition, whatever its name", json: group("Начинка", "remove", 4, 0), title: "Состав", limit: "" }
            ];
        }

        function test_groupTexts(data) {
            const dialog = openDialog({});
            compare(dialog.groupTitle(data.json), data.title);
            compare(dialog.groupLimit(data.json), data.limit);
        }

        function test_withoutModel() {
            const dialog = openDialog({});
            compare(findChild(dialog.header, "modifier_dialog.item_name").text, "");
            compare(findChild(dialog.footer, "modifier_dialog.summary").text, "");
            compare(findChild(dialog.footer, "modifier_dialog.accept").text, "В заказ 0,00 ₽");
        }

        function test_sectionsAndHeight_data() {
            return [
                { tag: "six rows: as tall as the content", rows: 6, sections: 4, fixed: false },
                { tag: "seven rows: 600 and a scroll", rows: 7, sections: 4, fixed: true },
                { tag: "eight rows, five groups", rows: 8, sections: 5, fixed: true }
            ];
        }

        function test_sectionsAndHeight(data) {
            fill(data.rows);
            const dialog = openDialog({ filterModelRecipe: choices });
            const list = findChild(dialog.contentItem, "modifier_dialog.view");
            compare(list.count, data.rows);
            waitForItemPolished(list);
            if (data.fixed) {
                compare(dialog.height, 600);
                verify(list.contentHeight > list.height);
            } else {
                compare(dialog.height, dialog.header.height + list.contentHeight + 16 + dialog.footer.height);
            }
            const titles = [];
            for (let i = 0; i < list.contentItem.children.length; ++i) {
                const item = list.contentItem.children[i];
                const title = findChild(item, "modifier_dialog.group_title");
                if (title && item.visible && titles.indexOf(title.text) < 0)
                    titles.push(title.text);
            }
            verify(titles.length >= 3, JSON.stringify(titles));
            verify(titles.indexOf("Замена лука") >= 0 && titles.indexOf("Добавки") >= 0 && titles.indexOf("Гарнир") >= 0);
        }

        function test_itemNameAndSummaryFromTheModel() {
            fill(2);
            const dialog = openDialog({ filterModelRecipe: choices });
            const name = findChild(dialog.header, "modifier_dialog.item_name");
            compare(name.text, "Бургер <b>классический</b>");
            compare(name.textFormat, Text.PlainText);
            compare(findChild(dialog.footer, "modifier_dialog.summary").text, "Сыр x1");
            compare(findChild(dialog.footer, "modifier_dialog.accept").text, "В заказ 450,00 ₽");
            choices.totalPrice = 52000;
            compare(findChild(dialog.footer, "modifier_dialog.accept").text, "В заказ 520,00 ₽");
            dialog.isCreateItem = false;
            compare(findChild(dialog.footer, "modifier_dialog.accept").text, "Сохранить");
        }

        // Touches become requests in the model; the row redraws from what the model holds.
        function test_touchesAreWrittenIntoTheModel() {
            fill(8);
            const dialog = openDialog({ filterModelRecipe: choices });
            const list = findChild(dialog.contentItem, "modifier_dialog.view");
            waitForItemPolished(list);
            const bacon = list.itemAtIndex(2);
            mouseClick(findChild(bacon, "modifier.check"));
            compare(choices.get(2).isChecked, true);
            tryCompare(bacon, "isCheckedState", true);
            const cheese = list.itemAtIndex(1);
            const stepper = findChild(cheese, "modifier.quantity");
            verify(stepper.visible);
            list.positionViewAtIndex(6, ListView.Contain);
            waitForItemPolished(list);
            const tomato = list.itemAtIndex(6);
            mouseClick(findChild(tomato, "modifier.check"));
            compare(choices.get(6).isChecked, true);
        }

        // Rows that the model is still reading again for this opening take no touch.
        function test_rowsBeingReadTakeNoTouch() {
            fill(3);
            const dialog = openDialog({ filterModelRecipe: choices });
            const list = findChild(dialog.contentItem, "modifier_dialog.view");
            choices.ready = false;
            mouseClick(findChild(list.itemAtIndex(2), "modifier.check"));
            compare(choices.get(2).isChecked, false);
            choices.ready = true;
            mouseClick(findChild(list.itemAtIndex(2), "modifier.check"));
            compare(choices.get(2).isChecked, true);
        }

        function test_answers_data() {
            return [
                { tag: "confirm", how: "accept", accepts: 1, rejections: 0 },
                { tag: "close button", how: "close", accepts: 0, rejections: 1 },
                { tag: "Escape", how: "escape", accepts: 0, rejections: 1 },
                { tag: "outside touch", how: "outside", accepts: 0, rejections: 0 }
            ];
        }

        function test_answers(data) {
            fill(3);
            const dialog = openDialog({ filterModelRecipe: choices });
            if (data.how === "accept")
                mouseClick(findChild(dialog.footer, "modifier_dialog.accept"));
            else if (data.how === "close")
                mouseClick(findChild(dialog.header, "modifier_dialog.close"));
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape);
            else
                mouseClick(scene, 4, 4);
            compare([dialog.accepts, dialog.rejections], [data.accepts, data.rejections]);
            if (data.how === "outside")
                verify(dialog.opened);
            else
                tryCompare(dialog, "visible", false);
        }
    }

    // The modifier dialog over the menu page's own modifier model: a burger whose extras share a
    // limit of three and whose side dish is required.
    TestCase {
        name: "ModifiersOverTheModel"
        when: windowShown

        readonly property var recipes: AppCore.menuPage.recipeChangeViewModel

        function insert(table, values) {
            const columns = Object.assign({}, values);
            for (const column of TestCore.sql("SELECT name, type, dflt_value FROM pragma_table_info(?) WHERE \"notnull\" = 1", [table])) {
                if (columns[column.name] === undefined && !column.dflt_value)
                    columns[column.name] = /INT|REAL|NUM|BOOL/i.test(column.type) ? 0 : "";
            }
            const names = Object.keys(columns);
            const answer = TestCore.sql("INSERT INTO \"" + table + "\" (" + names.join(",") + ") VALUES ("
                                        + names.map(() => "?").join(",") + ")", names.map(name => columns[name]));
            verify(answer.length === 0, table + " " + JSON.stringify(answer));
        }

        function group(id, type, name, extra) {
            insert("recipe_change", Object.assign({ "id": id, "uuid": "rc" + id, "name": name, "type": type, "is_to_all": 1,
                                                    "is_active": 1, "is_required": 0, "is_multiple": 0 }, extra || {}));
        }

        function choice(id, groupId, nomenclatureId, price, extra) {
            insert("recipe_change_to", Object.assign({ "id": id, "recipe_change_id": groupId, "nomenclature_id": nomenclatureId,
                                                       "price": price, "is_active": 1, "by_writeoff": 0, "sort_position": id },
                                                     extra || {}));
        }

        function initTestCase() {
            const goods = [[9300, "Бургер"], [9301, "Сыр"], [9302, "Бекон"], [9303, "Томат"], [9304, "Лук"],
                           [9305, "Красный лук"], [9306, "Огурец"], [9307, "Фри"], [9308, "Салат"]];
            for (const [id, name] of goods)
                insert("nomenclature", { "id": id, "uuid": "n" + id, "name": name });
            insert("menu", { "id": 9300, "uuid": "m9300", "name": "Бургер", "nomenclature_id": 9300, "price": 45000, "is_active": 1 });
            insert("recipe", { "id": 9300, "uuid": "re9300", "name": "Классический", "nomenclature_id": 9300, "quantity_in": 1,
                               "is_active": 1 });
            insert("recipe_item", { "id": 9301, "recipe_id": 9300, "nomenclature_id": 9304, "quantity_writeoff": 0.5, "can_remove": 0 });
            insert("recipe_item", { "id": 9302, "recipe_id": 9300, "nomenclature_id": 9306, "quantity_writeoff": 0.1, "can_remove": 1 });
            group(9310, "change", "Замена лука", { "nomenclature_id": 9304, "sort_position": 1 });
            choice(93101, 9310, 9305, 1500);
            group(9311, "add", "", { "is_multiple": 1, "max_steps": 3, "sort_position": 1 });
            choice(93111, 9311, 9301, 5000, { "step_max": 2 });
            choice(93112, 9311, 9302, 7000);
            choice(93113, 9311, 9303, 900);
            group(9312, "add", "Гарнир", { "is_required": 1, "sort_position": 2 });
            choice(93121, 9312, 9307, 0, { "step_min": 1 });
            choice(93122, 9312, 9308, 1000, { "step_min": 1 });
            verify(MenuLists.reload(), "menu and recipe lists read again");
            MenuLists.showModifierChoices();
        }

        function openDialog() {
            recipes.filterByMenuId(9300, 9300);
            verify(TestCore.waitFor(() => recipes.itemName === "Бургер" && recipes.rowCount() >= 8), "the burger's choices");
            const dialog = createTemporaryObject(modifierComponent, scene, { filterModelRecipe: recipes });
            dialog.open();
            tryCompare(dialog, "opened", true);
            const list = findChild(dialog.contentItem, "modifier_dialog.view");
            waitForItemPolished(list);
            return dialog;
        }

        // The dialog opens as soon as the rows of the last opening stand; a waiter looks and
        // chooses once they are the dish's own, read again for this opening.
        function row(dialog, name) {
            const list = findChild(dialog.contentItem, "modifier_dialog.view");
            tryVerify(() => list.enabled, 10000, "the dish's choices are read again");
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain);
                waitForItemPolished(list);
                const item = list.itemAtIndex(i);
                if (item && item.name === name)
                    return item;
            }
            fail("no row " + name);
        }

        function touch(dialog, rowName, control) {
            const item = row(dialog, rowName);
            mouseClick(findChild(item, control));
            return item;
        }

        function test_requiredSideDishKeepsOneChoice() {
            const dialog = openDialog();
            verify(row(dialog, "Фри").isCheckedState, "the required group starts with a choice");
            verify(findChild(row(dialog, "Фри"), "modifier.radio").visible);
            touch(dialog, "Фри", "modifier.radio");
            tryVerify(() => row(dialog, "Фри").isCheckedState, 10000, "the only choice stays");
            touch(dialog, "Салат", "modifier.radio");
            tryVerify(() => row(dialog, "Салат").isCheckedState && !row(dialog, "Фри").isCheckedState, 10000, "one choice moves");
            compare(recipes.missingRequiredGroup(), "");
            mouseClick(findChild(dialog.footer, "modifier_dialog.accept"));
            tryCompare(dialog, "visible", false);
            compare(dialog.accepts, 1);
        }

        function test_extrasStayWithinTheirLimit() {
            const dialog = openDialog();
            const accept = findChild(dialog.footer, "modifier_dialog.accept");
            const totalBefore = recipes.totalPrice;
            compare(accept.text, "В заказ " + UiUtils.formatMoney(totalBefore) + " ₽");
            touch(dialog, "Сыр", "modifier.check");
            tryVerify(() => row(dialog, "Сыр").isCheckedState && row(dialog, "Сыр").quantityState === 1, 10000, "cheese taken");
            touch(dialog, "Сыр", "plus");
            tryVerify(() => row(dialog, "Сыр").quantityState === 2, 10000, "two portions of cheese");
            verify(!findChild(row(dialog, "Сыр"), "plus").enabled || row(dialog, "Сыр").maxStep === 2, "no third portion");
            touch(dialog, "Бекон", "modifier.check");
            tryVerify(() => row(dialog, "Бекон").isCheckedState, 10000, "bacon takes the last step");
            compare(row(dialog, "Бекон").maxStep, 1, "the group is full");
            touch(dialog, "Томат", "modifier.check");
            verify(!row(dialog, "Томат").isCheckedState, "a fourth step is refused and the box stays clear");
            // Two cheeses and a bacon: 170,00 more, and the button follows the model's total.
            tryCompare(recipes, "totalPrice", totalBefore + 17000);
            compare(accept.text, "В заказ " + UiUtils.formatMoney(totalBefore + 17000) + " ₽");
            const summary = findChild(dialog.footer, "modifier_dialog.summary").text;
            verify(summary === recipes.summaryText && summary !== "", summary);
            keyClick(Qt.Key_Escape);
            tryCompare(dialog, "visible", false);
            compare(dialog.rejections, 1);
        }
    }
}
