import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4App
import vl4UiKit
import vl4MenuFeaturesTest

// What the waiter reads before and after ordering: a bill line's details with the rights and the
// refreshes they follow, a dish's information, and the n+1 promotions.
Item {
    id: scene
    width: 375
    height: 812

    Component {
        id: detailsComponent
        MenuInfoDialog {
            property var events: []
            currency: "₽"
            measurement: "шт"
            menuItemName: "Бургер классический"
            uuid: "ri-1"
            uuidsArray: ["ri-1", "ri-2", "ri-3"]
            onRepeatItem: events.push("repeat")
            onDeleteItem: events.push("delete")
            onModifiersClicked: events.push("modifiers")
            onReadyDiscountClicked: events.push("ready discount")
            onFreeDiscountClicked: events.push("free discount")
            onFreePriceClicked: events.push("free price")
            onUndoDiscountClicked: events.push("undo discount")
            onTagClicked: (menuTagUuid) => events.push("tag " + menuTagUuid)
            onCommentAccepted: (text) => events.push("comment " + text)
        }
    }

    Component {
        id: dishComponent
        MenuItemInfoDialog {
            property var events: []
            menuId: 42
            name: "Салат «Цезарь»"
            description: "С курицей"
            onAddFavoriteClicked: (data) => events.push(data)
            onChangeStopListClicked: (data) => events.push(data)
        }
    }

    Component {
        id: promotionsComponent
        PromotionsView {
            property var added: []
            width: scene.width
            currency: "₽"
            model: rewardGroups
            onAddMenuClicked: (args) => added.push(args)
        }
    }

    RewardGroups {
        id: rewardGroups
    }

    TestCase {
        name: "LineDetails"
        when: windowShown

        function details(props) {
            const dialog = createTemporaryObject(detailsComponent, scene, props || {});
            dialog.open();
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        function item(dialog, name) {
            return findChild(dialog.contentItem, name);
        }

        // Lays the body out and scrolls it so that the control is on screen, then touches it.
        function touch(dialog, control) {
            const flick = findChild(dialog, "receipt_item.details_view");
            for (let positioner = control.parent; positioner && positioner !== flick; positioner = positioner.parent)
                waitForItemPolished(positioner);
            const y = control.mapToItem(flick.contentItem, 0, 0).y;
            flick.contentY = Math.max(0, Math.min(y - 40, flick.contentHeight - flick.height));
            mouseClick(control);
        }

        function test_refreshFollowsTheLine() {
            const dialog = details({ accessEditOrder: true, isMod: true, recipeId: 3, totalReceiptCount: 3,
                                     isGroupedItems: true, quantity: 3 });
            compare(item(dialog, "receipt_item.comment_label").text, "Нет комментария");
            verify(item(dialog, "receipt_item.no_modifiers_badge").visible);
            // A stack of three taken down to two: the refresh names the two items left.
            dialog.updateDetails({ "uuid": "ri-1", "uuidsArray": ["ri-1", "ri-2"], "comment": "Без <b>лука</b>",
                                   "discount": -1500, "quantity": 2,
                                   "countReadyItems": 1, "receiptItemRecipeChangeArray": [
                                       { "recipeName": "Сыр", "quantity": 2, "isRemoved": false },
                                       { "recipeName": "Огурец", "quantity": 1, "isRemoved": true }],
                                   "tags": [{ "uuid": "t1", "name": "Срочно", "isSelected": true },
                                            { "uuid": "t2", "name": "С собой", "isSelected": false }] });
            const comment = item(dialog, "receipt_item.comment_label");
            compare(comment.text, "Без <b>лука</b>");
            compare(comment.textFormat, Text.PlainText);
            compare(item(dialog, "receipt_item.discount_badge").text, "15,00 ₽");
            verify(item(dialog, "receipt_item.undo_discount_button").visible);
            compare(item(dialog, "receipt_item.quantity_label").text, "Количество: 2 шт");
            const modifiers = item(dialog, "receipt_item.modifiers");
            compare([modifiers.itemAt(0).text, modifiers.itemAt(1).text], ["Сыр x2", "Убрать: Огурец"]);
            verify(!item(dialog, "receipt_item.no_modifiers_badge").visible);
            compare(item(dialog, "receipt_item.ready_badge").text, "Готово 1/2");
            compare(dialog.uuidsArray, ["ri-1", "ri-2"]);
            compare(item(dialog, "receipt_item.ready_badge").type, "warning");
            verify(item(dialog, "receipt_item.tag.t1").isSelected);
            touch(dialog, item(dialog, "receipt_item.tag.t2"));
            compare(dialog.events, ["tag t2"]);
            verify(dialog.opened);

            // Data without a uuid changes nothing.
            dialog.updateDetails({ "comment": "другое", "discount": 0 });
            dialog.updateDetails({ "uuid": "", "comment": "другое" });
            compare(dialog.comment, "Без <b>лука</b>");
            compare(dialog.uuidsArray, ["ri-1", "ri-2"]);
            dialog.updateDetails({ "uuid": "ri-1", "uuidsArray": ["ri-1", "ri-2"], "discount": 0, "quantity": 2,
                                   "countReadyItems": 2 });
            compare([dialog.comment, dialog.modifiers.length, dialog.tags.length], ["", 0, 0]);
            compare(item(dialog, "receipt_item.discount_badge").text, "Нет");
            verify(!item(dialog, "receipt_item.undo_discount_button").visible);
            compare(item(dialog, "receipt_item.ready_badge").type, "secondary");
        }

        function test_readyBadge_data() {
            return [
                { tag: "grouped stack, one of three ready", grouped: true, individual: false, total: 3, ready: 1, text: "Готово 1/3", type: "warning" },
                { tag: "grouped stack, all ready", grouped: true, individual: false, total: 3, ready: 3, text: "Готово 3/3", type: "secondary" },
                { tag: "grouped stack, none ready", grouped: true, individual: false, total: 3, ready: 0, text: "Готово 0/3", type: "system" },
                { tag: "bill not grouped: out of one", grouped: false, individual: false, total: 1, ready: 0.5, text: "Готово 0.5/1", type: "warning" },
                { tag: "an individual item: out of one", grouped: true, individual: true, total: 2, ready: 2, text: "Готово 2/1", type: "secondary" }
            ];
        }

        function test_readyBadge(data) {
            const dialog = details({ isGroupedItems: data.grouped, isIndividualItem: data.individual,
                                     totalReceiptCount: data.total, countReadyItems: data.ready });
            const badge = item(dialog, "receipt_item.ready_badge");
            compare([badge.text, badge.type], [data.text, data.type]);
        }

        function test_noReadyBadgeWithoutItems() {
            const dialog = details({ totalReceiptCount: 0 });
            verify(!item(dialog, "receipt_item.ready_badge").visible);
        }

        function test_marking_data() {
            return [
                { tag: "marked item, online checks agree", mark: true, code: "010460", horeca: false, statuses: ["success", "success", "", ""],
                  badges: ["Разрешено"] },
                { tag: "any check pending", mark: true, code: "010460", horeca: false, statuses: ["success", "", "", "pending"],
                  badges: ["Ожидает проверки"] },
                { tag: "online error, local module allows, register", mark: true, code: "010460", horeca: false,
                  statuses: ["error", "", "success", "success"], badges: ["РР: Ошибка", "ЛМ ЧЗ: Разрешено", "ОИСМ: M+"] },
                { tag: "no online status: the label alone", mark: true, code: "010460", horeca: false, statuses: ["", "", "", ""], badges: [] },
                { tag: "marked item without a code", mark: true, code: "", horeca: false, statuses: ["success", "", "", ""], hidden: true },
                { tag: "HoReCa point", mark: true, code: "010460", horeca: true, statuses: ["success", "", "", ""], hidden: true },
                { tag: "not a marked item", mark: false, code: "010460", horeca: false, statuses: ["success", "", "", ""], hidden: true }
            ];
        }

        function test_marking(data) {
            const dialog = details({ isMark: data.mark, markcode: data.code, isHoreca: data.horeca,
                                     rrStatus: data.statuses[0], tspiotStatus: data.statuses[1],
                                     lmchzStatus: data.statuses[2], oismStatus: data.statuses[3] });
            const section = item(dialog, "receipt_item.marking_section");
            compare(section.visible, !data.hidden);
            if (data.hidden)
                return;
            const badges = item(dialog, "receipt_item.marking_badges");
            const texts = [];
            for (let i = 0; i < badges.count; ++i)
                texts.push(badges.itemAt(i).text);
            compare(texts, data.badges);
        }

        function test_rights_data() {
            return [{ tag: "may edit the order", edit: true }, { tag: "may not", edit: false }];
        }

        function test_rights(data) {
            const dialog = details({ accessEditOrder: data.edit, recipeId: 3, isMod: true, isFreePrice: true,
                                     discount: 500, comment: "Подать позже",
                                     tags: [{ "uuid": "t1", "name": "Срочно", "isSelected": false }] });
            for (const name of ["receipt_item.modifiers_button", "receipt_item.ready_discount_button",
                                "receipt_item.free_discount_button", "receipt_item.free_price_button",
                                "receipt_item.undo_discount_button", "receipt_item.comment_button",
                                "receipt_item.clear_comment_button"]) {
                const button = item(dialog, name);
                compare(button.visible && button.parent.visible, data.edit, name);
            }
            verify(item(dialog, "receipt_item.delete_button").visible);
            const chip = item(dialog, "receipt_item.tag.t1");
            compare(chip.opacity, data.edit ? 1 : 0.5);
            touch(dialog, chip);
            touch(dialog, item(dialog, "receipt_item.delete_button"));
            compare(dialog.events, data.edit ? ["tag t1", "delete"] : ["delete"]);
        }

        function test_buttonsEmitTheirRequests() {
            const dialog = details({ accessEditOrder: true, recipeId: 3, isMod: true, isFreePrice: true, discount: 100 });
            for (const name of ["receipt_item.repeat_button", "receipt_item.modifiers_button", "receipt_item.ready_discount_button",
                                "receipt_item.free_discount_button", "receipt_item.free_price_button",
                                "receipt_item.undo_discount_button"])
                touch(dialog, item(dialog, name));
            compare(dialog.events, ["repeat", "modifiers", "ready discount", "free discount", "free price", "undo discount"]);
        }

        function test_commentEditor_data() {
            return [
                { tag: "save the typed text", start: "Подать позже", typed: " с хлебом", save: true, events: ["comment Подать позже с хлебом"] },
                { tag: "save an empty text clears", start: "Подать позже", clear: true, save: true, events: ["comment "] },
                { tag: "cancel sends nothing", start: "Подать позже", typed: "!", save: false, events: [] }
            ];
        }

        function test_commentEditor(data) {
            const dialog = details({ accessEditOrder: true, comment: data.start });
            touch(dialog, item(dialog, "receipt_item.comment_button"));
            const editor = findChild(dialog, "receipt_item.comment_dialog");
            tryCompare(editor, "opened", true);
            const input = findChild(editor.contentItem, "receipt_item.comment_input");
            compare(input.text, data.start);
            if (data.clear)
                input.text = "";
            if (data.typed) {
                input.cursorPosition = input.length;
                input.insert(input.length, data.typed);
            }
            mouseClick(findChild(editor.footer, data.save ? "receipt_item.comment_accept" : "statusdialog.reject_button"));
            tryCompare(editor, "visible", false);
            compare(dialog.events, data.events);
        }

        function test_clearCommentSendsEmptyText() {
            const dialog = details({ accessEditOrder: true, comment: "Подать позже" });
            touch(dialog, item(dialog, "receipt_item.clear_comment_button"));
            compare(dialog.events, ["comment "]);
        }
    }

    TestCase {
        name: "DishInformation"
        when: windowShown

        function dish(props) {
            const dialog = createTemporaryObject(dishComponent, scene, props);
            dialog.open();
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        function item(dialog, name) {
            return findChild(dialog.contentItem, name);
        }

        function test_menuRights_data() {
            return [
                { tag: "favourite, stopped", visible: true, favorite: true, stopped: true,
                  favoriteText: "Удалить из избранного", favoriteType: "attention", stopText: "Удалить из стоп-листа" },
                { tag: "neither", visible: true, favorite: false, stopped: false,
                  favoriteText: "В избранное", favoriteType: "primary", stopText: "В стоп-лист" },
                { tag: "no right to edit the menu", visible: false, favorite: true, stopped: false }
            ];
        }

        function test_menuRights(data) {
            const dialog = dish({ favoriteStopListButtonVisible: data.visible, isFavorite: data.favorite, isStopped: data.stopped });
            const favorite = item(dialog, "menu_item_info.favorite_button");
            const stop = item(dialog, "menu_item_info.stop_list_button");
            compare([favorite.visible, stop.visible], [data.visible, data.visible]);
            verify(item(dialog, "menu_item_info.close").visible);
            if (!data.visible)
                return;
            compare([favorite.text, favorite.type, stop.text], [data.favoriteText, data.favoriteType, data.stopText]);
            mouseClick(favorite);
            mouseClick(stop);
            compare(JSON.stringify(dialog.events),
                    JSON.stringify([{ "menu_id": 42 }, { "menu_ids": [42], "is_stopped": data.stopped }]));
        }

        function test_textsAndNutrition() {
            const dialog = dish({ favoriteStopListButtonVisible: false, kilocalories: 12.5, compound: "", allergens: "Глютен" });
            const nutrition = item(dialog, "menu_item_info.nutrition");
            compare(nutrition.model.map(cell => cell.quantity), ["12.50", "0.00", "0.00", "0.00"]);
            compare(nutrition.model.map(cell => cell.type), ["ккал", "белки", "жиры", "углеводы"]);
            verify(!item(dialog, "menu_item_info.compound").visible);
            verify(item(dialog, "menu_item_info.allergens").visible);
            compare(item(dialog, "menu_item_info.name").textFormat, Text.PlainText);
        }

        function test_sign_data() {
            return [
                { tag: "no picture: the sign", image: "", icon: "", sign: true },
                { tag: "an icon: never the sign", image: "qrc:/no/such/picture.png", icon: "qrc:/vl4uikit/icons/info-blue.svg", sign: false },
                { tag: "a picture that fails, no icon: the sign", image: "qrc:/no/such/picture.png", icon: "", sign: true }
            ];
        }

        function test_sign(data) {
            if (data.image !== "")
                ignoreWarning(new RegExp("Cannot open: " + data.image));
            const dialog = dish({ favoriteStopListButtonVisible: false, image: data.image, icon: data.icon });
            const sign = item(dialog, "menu_item_info.sign");
            tryCompare(sign, "visible", data.sign);
            if (data.sign) {
                compare(sign.text, "СЦ");
                compare(sign.color, Qt.color(UiUtils.colorByText("Салат «Цезарь»")));
            }
        }

        function test_closedByOutsideTouchOrIcon_data() {
            return [{ tag: "outside touch", icon: false }, { tag: "close icon", icon: true }];
        }

        function test_closedByOutsideTouchOrIcon(data) {
            const dialog = dish({ favoriteStopListButtonVisible: true });
            if (data.icon)
                mouseClick(item(dialog, "menu_item_info.close"));
            else
                mouseClick(scene, 4, 4);
            tryCompare(dialog, "visible", false);
            compare(dialog.events, []);
        }
    }

    TestCase {
        name: "Promotions"
        when: windowShown

        function reward(id, name, extra) {
            return Object.assign({ "id": id, "name": name, "image": "", "icon": "", "price": 20000, "percent": 10000, "sum": 0,
                                   "isStopped": false, "measurement": "шт", "isBulk": false, "isMod": false,
                                   "haveDiscount": false, "rewardDiscountId": 7, "saleSpecification": "",
                                   "paymentObjectCode": 1 }, extra || {});
        }

        function view(groups) {
            rewardGroups.setGroups(groups);
            const promotions = createTemporaryObject(promotionsComponent, scene);
            verify(promotions);
            return promotions;
        }

        function groupGrid(promotions, index) {
            const groups = findChild(promotions, "menupage.promotion_groups");
            return findChild(groups.itemAt(index), "menupage.promotion_items");
        }

        function test_emptyListShowsThePlaceholder() {
            const promotions = view([]);
            verify(findChild(promotions, "menupage.promotions_empty").visible);
            compare(findChild(promotions, "menupage.promotion_groups").count, 0);
        }

        function test_groupsAndTheirCards() {
            const promotions = view([
                { "groupName": "Третий кофе в подарок", "enablePromo": true,
                  "menuItemArray": [reward(1, "Капучино"), reward(2, "Латте"), reward(3, "Раф"), reward(4, "Флэт уайт")] },
                { "groupName": "Десерт к обеду", "enablePromo": false, "menuItemArray": [reward(5, "Чизкейк")] },
                { "groupName": "Пустая акция", "enablePromo": true, "menuItemArray": [] }]);
            verify(!findChild(promotions, "menupage.promotions_empty").visible);
            const four = groupGrid(promotions, 0);
            tryCompare(four, "count", 4);
            compare(four.height, 284);
            compare(groupGrid(promotions, 2).height, 0);

            waitForItemPolished(four);
            mouseClick(four.itemAtIndex(3));
            compare(promotions.added.length, 1);
            compare(JSON.stringify(promotions.added[0]), JSON.stringify({
                "menu_id": 4, "measurement": "шт", "is_bulk": false, "is_mod": false, "have_discount": false,
                "have_reward": true, "n_plus_one_qtys": [], "discount_id": 7, "sale_specification": "", "payment_object": 1 }));

            // A promotion the order has not earned dims its cards and takes no touch.
            const locked = groupGrid(promotions, 1);
            tryCompare(locked, "count", 1);
            mouseClick(locked.itemAtIndex(0));
            compare(promotions.added.length, 1);
        }
    }
}
