import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4App
import vl4UiKit
import vl4AppTest
import vl4QmlTest
import vl4MenuFeaturesTest

// Screenshots of every view and dialog of the menu page's features on a phone-sized window, in
// both themes, at the interface scales 1.0 and 0.7 with large fonts, with effects on and off:
// <build>/screenshots/tst_menufeatures/<view>_<setting>.png.
Item {
    id: scene
    width: 375
    height: 812

    // A stand-in for the menu page behind the dialogs, so that the dimmed and blurred backdrop
    // shows something.
    Rectangle {
        id: page
        anchors.fill: parent
        color: Theme.colorBackgroundMain

        Column {
            x: 16
            y: 16
            spacing: 12
            Repeater {
                model: ["Бургеры", "Пицца", "Напитки", "Пиво разливное", "Десерты", "Салаты", "Супы", "Горячее"]
                delegate: Rectangle {
                    required property string modelData
                    width: 343
                    height: 72
                    radius: 12
                    color: Theme.colorBackgroundBasic
                    Text {
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.modelData
                        color: Theme.colorTextPrimary
                        font.pixelSize: 18
                    }
                }
            }
        }
    }

    // Behind the views themselves, which lie in the menu page's scrolling column.
    Rectangle {
        id: viewBackground
        anchors.fill: parent
        visible: !page.visible
        color: Theme.colorBackgroundPrimary
    }

    Flickable {
        id: pageColumn
        anchors.fill: parent
        anchors.margins: DpiSettings.scaling(8)
        contentHeight: slot.childrenRect.height
        Item {
            id: slot
            width: pageColumn.width
        }
    }

    Item {
        id: bill
        anchors.fill: parent
    }

    ListModel {
        id: reasons
        ListElement { nameRole: "Испорчено"; uuidRole: "r1" }
        ListElement { nameRole: "Гость отказался"; uuidRole: "r2" }
        ListElement { nameRole: "Ошибка официанта"; uuidRole: "r3" }
    }

    ListModel {
        id: discounts
    }

    ListModel {
        id: choices
        property string itemName: "Бургер классический с говяжьей котлетой"
        property string summaryText: "Красный лук, Сыр x2, без огурца"
        property int totalPrice: 64000
    }

    RewardGroups {
        id: rewardGroups
    }

    Component { id: tapViewComponent; TapView { width: slot.width; currency: "₽"; model: AppCore.menuPage.tapKegViewModel } }
    Component { id: kegComponent; SelectKegDialog { currency: "₽"; menuName: "Пиво светлое нефильтрованное"; menuDescription: "Пшеничное, 4,8 %" } }
    Component { id: detailsComponent; MenuInfoDialog { currency: "₽" } }
    Component { id: dishComponent; MenuItemInfoDialog { favoriteStopListButtonVisible: true } }
    Component { id: modifierComponent; ModifierDialog { currency: "₽"; filterModelRecipe: choices } }
    Component { id: promotionsComponent; PromotionsView { width: slot.width; currency: "₽"; model: rewardGroups } }
    Component { id: readyComponent; DiscountReadyDialog { currency: "₽"; model: discounts; subtitle: "Выберите скидку"; priceBefore: 64000; priceAfter: 57600 } }
    Component { id: numpadComponent; DiscountNumpadDialog { currency: "₽"; priceBefore: 64000; priceAfter: 64000 - Math.round(inputValue * 100) } }
    Component { id: causeComponent; CauseDialog { model: reasons } }
    Component { id: bulkComponent; BulkDialog { currency: "кг" } }

    TestCase {
        name: "Screens"
        when: windowShown

        property var made: []

        function initTestCase() {
            const insert = (table, values) => {
                const columns = Object.assign({}, values);
                for (const column of TestCore.sql("SELECT name, type, dflt_value FROM pragma_table_info(?) WHERE \"notnull\" = 1", [table])) {
                    if (columns[column.name] === undefined && !column.dflt_value)
                        columns[column.name] = /INT|REAL|NUM|BOOL/i.test(column.type) ? 0 : "";
                }
                const names = Object.keys(columns);
                const answer = TestCore.sql("INSERT INTO \"" + table + "\" (" + names.join(",") + ") VALUES ("
                                            + names.map(() => "?").join(",") + ")", names.map(name => columns[name]));
                verify(answer.length === 0, JSON.stringify(answer));
            };
            insert("menu", { "id": 9501, "uuid": "m9501", "name": "Пиво светлое", "price": 25000 });
            const left = [50, 33, 20, 12.4, 4];
            for (let i = 0; i < left.length; ++i) {
                insert("tap", { "id": 9510 + i, "name": "Кран " + (i + 1) });
                insert("keg", { "uuid": "shot-keg-" + i, "menu_id": 9501, "tap_id": 9510 + i, "quantity": 50, "used_quantity": 50 - left[i] });
            }
            for (const row of [{ "id": 1, "name": "Постоянный гость", "calcType": "percent", "percent": 1000, "sum": 0 },
                               { "id": 2, "name": "Счастливые часы: скидка на всё меню до семи вечера", "calcType": "percent", "percent": 1250, "sum": 0 },
                               { "id": 3, "name": "Сотня в подарок", "calcType": "sum", "percent": 0, "sum": 10000 }])
                discounts.append(row);
            const group = (name, type, number, max) => JSON.stringify({ "groupName": name, "typeName": type, "groupNumber": number, "maxSteps": max });
            const rows = [
                ["change", "Красный лук", group("Замена лука", "change", 1, 0), true, 0, false, false, 1, "+15,00 ₽"],
                ["change", "Халапеньо", group("Замена лука", "change", 1, 0), false, 0, false, false, 1, "+40,00 ₽"],
                ["add", "Сыр чеддер", group("", "add", 2, 3), true, 2, false, true, 2, "+50,00 ₽"],
                ["add", "Бекон", group("", "add", 2, 3), false, 0, false, true, 1, "+70,00 ₽"],
                ["add", "Картофель фри", group("Гарнир", "add", 3, 0), true, 1, true, false, 1, ""],
                ["add", "Салат", group("Гарнир", "add", 3, 0), false, 0, true, false, 1, "+10,00 ₽"],
                ["remove", "Огурец", group("", "remove", 4, 0), false, 0, false, false, 1, ""],
                ["remove", "Помидор", group("", "remove", 4, 0), true, 0, false, false, 1, ""]];
            for (const r of rows)
                choices.append({ "type": r[0], "name": r[1], "groupName": r[2], "isChecked": r[3], "quantity": r[4],
                                 "isRequired": r[5], "isMultiple": r[6], "maxStep": r[7], "priceText": r[8],
                                 "image": "", "icon": "", "minStep": 0 });
            const reward = (id, name, price, percent, extra) => Object.assign({ "id": id, "name": name, "image": "", "icon": "",
                "price": price, "percent": percent, "sum": 0, "isStopped": false, "measurement": "шт", "isBulk": false,
                "isMod": false, "haveDiscount": false, "rewardDiscountId": 7, "saleSpecification": "", "paymentObjectCode": 1 }, extra || {});
            rewardGroups.setGroups([
                { "groupName": "Третий кофе в подарок", "enablePromo": true, "menuItemArray": [
                    reward(1, "Капучино", 18000, 10000), reward(2, "Латте большой", 22000, 10000),
                    reward(3, "Раф ванильный", 0, 0), reward(4, "Флэт уайт", 20000, 5000, { "isStopped": true })] },
                { "groupName": "Десерт к бизнес-ланчу", "enablePromo": false, "menuItemArray": [reward(5, "Чизкейк", 25000, 3000)] }]);
            DpiSettings.verticaled = true;
        }

        function cleanupTestCase() {
            DpiSettings.dpiScale = 1;
            DpiSettings.dFontScale = 1;
            DpiSettings.verticaled = false;
            Theme.theme = "dark";
            Theme.isEnabledEffects = false;
        }

        function make(component, parentItem, props) {
            const object = createTemporaryObject(component, parentItem, props || {});
            verify(object, "made");
            for (const popup of [object, findChild(object, "select_keg.info_dialog"), findChild(object, "select_keg.quantity_dialog"),
                                 findChild(object, "select_keg.status_dialog")]) {
                if (popup && popup.backgroundItem !== undefined)
                    popup.backgroundItem = page;
            }
            return object;
        }

        function shoot(name, setting) {
            waitForRendering(scene, 2000);
            verify(Screenshots.save(scene, name + "_" + setting) !== "", name);
        }

        function openPopup(popup) {
            popup.open();
            tryCompare(popup, "opened", true);
        }

        function test_screens_data() {
            return [
                { tag: "dark_1.0_effects", theme: "dark", scale: 1.0, effects: true },
                { tag: "light_1.0_plain", theme: "light", scale: 1.0, effects: false },
                { tag: "dark_0.7_plain", theme: "dark", scale: 0.7, effects: false },
                { tag: "light_0.7_effects", theme: "light", scale: 0.7, effects: true }
            ];
        }

        function test_screens(data) {
            Theme.theme = data.theme;
            Theme.isEnabledEffects = data.effects;
            DpiSettings.dpiScale = data.scale;
            DpiSettings.dFontScale = 1.3;
            const setting = data.tag;

            // The tap grid over the real list.
            page.visible = false;
            const taps = createTemporaryObject(tapViewComponent, slot);
            AppCore.menuPage.tapKegViewModel.filterByMenuId(9501);
            verify(TestCore.waitFor(() => taps.count === 5 && taps.itemAtIndex(0) && taps.itemAtIndex(0).kegUuid.indexOf("shot-keg") === 0));
            shoot("taps", setting);
            taps.destroy();
            page.visible = true;

            const keg = make(kegComponent, scene, {});
            keg.show({ kegUuid: "k", tapName: "Кран 2", quantity: 50, usedQuantity: 17, price: 25000, isHoreca: false,
                       rottedAt: Math.floor(Date.now() / 1000) + 86400 * 20, markcode: "0104600000000001215abc\u001d93abcd",
                       markcodeStatus: "success", markcodeDescription: "Код проверен, продажа разрешена" });
            keg.quantityInput = 1.5;
            tryCompare(findChild(keg, "select_keg.info_dialog"), "opened", true);
            shoot("keg_info", setting);
            const numpad = findChild(keg, "select_keg.quantity_dialog");
            findChild(keg, "select_keg.info_dialog").close();
            numpad.cash = "40";
            openPopup(numpad);
            numpad.validate();
            shoot("keg_numpad", setting);
            numpad.close();
            keg.show({ kegUuid: "k", tapName: "Кран 2", quantity: 50, usedQuantity: 17, price: 25000, rottedAt: 1000 });
            tryCompare(findChild(keg, "select_keg.status_dialog"), "opened", true);
            shoot("keg_expired", setting);
            findChild(keg, "select_keg.status_dialog").close();

            const details = make(detailsComponent, bill, {
                menuItemName: "Бургер классический с говяжьей котлетой", recipeName: "Большой", recipePrice: 5000,
                measurement: "шт", quantity: 2, totalReceiptCount: 2, countReadyItems: 1, isGroupedItems: true,
                discount: -3000, maxDiscountPercent: 30, isFreePrice: true, isMod: true, recipeId: 3, isMark: true,
                markcode: "0104600000000001215abc\u001d93abcd", rrStatus: "error", lmchzStatus: "success", oismStatus: "success",
                comment: "Подать после супа, без <b>лука</b>", accessEditOrder: true,
                modifiers: [{ "recipeName": "Сыр чеддер", "quantity": 2, "isRemoved": false },
                            { "recipeName": "Огурец", "quantity": 1, "isRemoved": true }],
                tags: [{ "uuid": "t1", "name": "Срочно", "isSelected": true }, { "uuid": "t2", "name": "С собой", "isSelected": false },
                       { "uuid": "t3", "name": "Аллергия", "isSelected": false }] });
            openPopup(details);
            shoot("line_details", setting);
            const body = findChild(details, "receipt_item.details_view");
            body.contentY = Math.max(0, body.contentHeight - body.height);
            shoot("line_details_end", setting);
            const editor = findChild(details, "receipt_item.comment_dialog");
            openPopup(editor);
            shoot("line_comment_editor", setting);
            editor.close();
            details.close();

            const dish = make(dishComponent, scene, {
                menuId: 4, name: "Салат «Цезарь» с курицей", description: "Романо, куриное филе, пармезан, гренки и соус.",
                kilocalories: 320.5, protein: 18, fat: 21.25, carbohydrate: 12, compound: "романо, курица, пармезан, гренки",
                allergens: "глютен, молоко", isFavorite: true });
            openPopup(dish);
            shoot("dish_info", setting);
            dish.close();

            const modifiers = make(modifierComponent, scene, {});
            openPopup(modifiers);
            shoot("modifiers", setting);
            modifiers.close();

            page.visible = false;
            const promotions = createTemporaryObject(promotionsComponent, slot);
            shoot("promotions", setting);
            promotions.destroy();
            page.visible = true;

            const ready = make(readyComponent, scene, {});
            openPopup(ready);
            ready.discountId = 1;
            shoot("ready_discount", setting);
            ready.close();

            const free = make(numpadComponent, scene, { title: "Свободная скидка", type: "free_discount" });
            openPopup(free);
            free.cash = "12,5";
            free.isPercent = true;
            shoot("free_discount", setting);
            free.close();
            const price = make(numpadComponent, scene, { title: "Свободная цена", type: "free_price", isOnlyPriceInput: true,
                                                         footerText: "Минимальная цена", footerPrice: 50000, priceAfter: 45000 });
            openPopup(price);
            price.cash = "450";
            shoot("free_price", setting);
            price.close();

            const cause = make(causeComponent, scene, {});
            openPopup(cause);
            shoot("cause", setting);
            cause.close();

            const bulk = make(bulkComponent, scene, {});
            openPopup(bulk);
            bulk.weight = "";
            bulk.confirm();
            shoot("bulk", setting);
            bulk.close();
        }
    }
}
