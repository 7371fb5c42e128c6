import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4App
import vl4UiKit
import vl4AppTest
import vl4QmlTest

// Draught items: the tap grid over the real tap-and-keg list, the keg dialog's refusals and its
// road between the keg information and the volume keypad, and the keypad's own checks.
Item {
    id: scene
    width: 375
    height: 812

    readonly property int now: Math.floor(Date.now() / 1000)

    Component {
        id: kegDialogComponent
        SelectKegDialog {
            property var events: []
            currency: "₽"
            menuName: "Пиво светлое"
            menuDescription: "Нефильтрованное, 0,5 л"
            onAddClicked: (kegUuid, quantity) => events.push("add " + kegUuid + " " + quantity)
            onRejected: events.push("rejected")
        }
    }

    Component {
        id: tapViewComponent
        TapView {
            property var touched: []
            width: scene.width
            currency: "₽"
            model: AppCore.menuPage.tapKegViewModel
            onSelectKegTapClicked: (data) => touched.push(data)
        }
    }

    Component {
        id: infoComponent
        TapInfoWidget {
            currency: "₽"
            menuName: "Пиво светлое"
            price: 25000
            quantity: 50
            usedQuantity: 32.3
            tapName: "Кран 1"
        }
    }

    Component {
        id: numpadComponent
        TapNumpadWidget {
            property var applied: []
            onNextClicked: (quantityInput) => applied.push(quantityInput)
        }
    }

    TestCase {
        name: "Kegs"
        when: windowShown

        readonly property var kegs: AppCore.menuPage.tapKegViewModel

        function sql(statement, values) {
            const rows = TestCore.sql(statement, values || []);
            verify(rows.length === 0 || rows[0].error === undefined, JSON.stringify(rows));
        }

        // Inserts a row, filling the table's other required columns with zero or an empty text.
        function insert(table, values) {
            const columns = Object.assign({}, values);
            for (const column of TestCore.sql("SELECT name, type, dflt_value FROM pragma_table_info(?) WHERE \"notnull\" = 1", [table])) {
                if (columns[column.name] === undefined && !column.dflt_value)
                    columns[column.name] = /INT|REAL|NUM|BOOL/i.test(column.type) ? 0 : "";
            }
            const names = Object.keys(columns);
            sql("INSERT INTO \"" + table + "\" (" + names.join(",") + ") VALUES (" + names.map(() => "?").join(",") + ")",
                names.map(name => columns[name]));
        }

        function keg(uuid, menuId, tapId, quantity, used, extra) {
            insert("keg", Object.assign({ "uuid": uuid, "menu_id": menuId, "tap_id": tapId, "quantity": quantity,
                                          "used_quantity": used }, extra || {}));
        }

        // Menu 9001 has five kegs with different dates and codes, menu 9002 none, menu 9003 seven.
        function initTestCase() {
            insert("menu", { "id": 9001, "uuid": "m9001", "name": "Пиво светлое", "description": "Нефильтрованное", "price": 25000 });
            insert("menu", { "id": 9002, "uuid": "m9002", "name": "Сидр", "price": 30000 });
            insert("menu", { "id": 9003, "uuid": "m9003", "name": "Лагер", "price": 20000 });
            for (let tap = 1; tap <= 7; ++tap)
                insert("tap", { "id": 900 + tap, "name": "Кран " + tap });
            keg("k-fresh", 9001, 901, 50, 0, { "rotted_at": scene.now + 86400 * 30, "expired_at": scene.now + 86400 * 60 });
            keg("k-expiry-only", 9001, 902, 30, 5, { "expired_at": scene.now - 3600 });
            keg("k-spoil-only", 9001, 903, 30, 5, { "rotted_at": scene.now + 86400 });
            keg("k-one-date-past", 9001, 904, 30, 5, { "rotted_at": scene.now + 86400, "expired_at": scene.now - 60 });
            keg("k-marked", 9001, 905, 20, 2.5, { "markcode": Qt.btoa("0104600000000001215abc\u001d93abcd"),
                                                  "rr_status": "success", "rr_description": "Код проверен" });
            for (let tap = 1; tap <= 7; ++tap)
                keg("k-lager-" + tap, 9003, 900 + tap, 50, tap * 5);
        }

        function cleanup() {
            Theme.isEnabledEffects = false;
        }

        // Loads the item's kegs into the real list model and waits for this item's tiles.
        function grid(menuId, count) {
            const view = createTemporaryObject(tapViewComponent, scene);
            verify(view);
            kegs.filterByMenuId(menuId);
            verify(TestCore.waitFor(() => {
                if (view.count !== count)
                    return false;
                for (let i = 0; i < count; ++i) {
                    const tile = view.itemAtIndex(i);
                    if (!tile || (tile.kegUuid.indexOf("k-lager") === 0) !== (menuId === 9003))
                        return false;
                }
                return true;
            }), "the kegs of menu " + menuId);
            return view;
        }

        function tileOf(view, index) {
            return view.itemAtIndex(index);
        }

        function tileByKeg(view, uuid) {
            for (let i = 0; i < view.count; ++i) {
                if (tileOf(view, i).kegUuid === uuid)
                    return tileOf(view, i);
            }
            return null;
        }

        function kegDialog() {
            const dialog = createTemporaryObject(kegDialogComponent, scene);
            verify(dialog);
            return dialog;
        }

        function child(dialog, name) {
            return findChild(dialog.contentItem, name);
        }

        function info(dialog) { return findChild(dialog, "select_keg.info_dialog"); }
        function numpad(dialog) { return findChild(dialog, "select_keg.quantity_dialog"); }
        function statusDialog(dialog) { return findChild(dialog, "select_keg.status_dialog"); }

        function press(numpadDialog, keys) {
            for (const key of keys)
                mouseClick(child(numpadDialog, "numpad.key_" + (key === "," ? "comma" : key === "del" ? "delete" : key)));
        }

        function apply(numpadDialog) {
            mouseClick(child(numpadDialog, "tap_numpad.accept_button"));
        }

        function preset(numpadDialog, index) {
            const strip = child(numpadDialog, "tap_numpad.presets");
            waitForItemPolished(strip.children[0]);
            mouseClick(strip, strip.width / 4 * (index + 0.5), strip.height / 2);
        }

        function test_gridOfSevenKegsIsThreeRowsTall() {
            const view = grid(9003, 7);
            compare(view.cellHeight, view.width / 3);
            compare(view.height, view.cellHeight * 3);
            verify(!view.interactive);
            const tile = tileByKeg(view, "k-lager-5");
            verify(tile);
            mouseClick(tile);
            compare(view.touched.length, 1);
            compare(view.touched[0].kegUuid, "k-lager-5");
            compare(view.touched[0].usedQuantity, 25);
            compare(view.touched[0].tapName, "Кран 5");
        }

        function test_emptyGridHasNoHeight() {
            const view = grid(9002, 0);
            compare(view.height, 0);
        }

        // The best-before moment reaches the dialog through the tile that the list model fills: a
        // keg that has one date only, or whose earlier date has passed, is refused as expired.
        function test_kegFromTheListRefusedByItsEarliestDate_data() {
            return [
                { tag: "expiry date only, past", keg: "k-expiry-only", expired: true },
                { tag: "spoil date later, expiry date past", keg: "k-one-date-past", expired: true },
                { tag: "spoil date only, ahead", keg: "k-spoil-only", expired: false },
                { tag: "both dates ahead", keg: "k-fresh", expired: false }
            ];
        }

        function test_kegFromTheListRefusedByItsEarliestDate(data) {
            const view = grid(9001, 5);
            const dialog = kegDialog();
            view.selectKegTapClicked.connect(tile => dialog.show(tile));
            mouseClick(tileByKeg(view, data.keg));
            if (data.expired) {
                tryCompare(statusDialog(dialog), "opened", true);
                compare(statusDialog(dialog).text, "Истёк срок годности");
                compare(statusDialog(dialog).body, "Подключите новый кег в терминале");
                verify(!info(dialog).visible);
            } else {
                tryCompare(info(dialog), "opened", true);
                verify(!statusDialog(dialog).visible);
                verify(dialog.rottedAt > scene.now);
                compare(child(info(dialog), "tap_info.best_before").value,
                        Qt.formatDate(new Date(dialog.rottedAt * 1000), "dd.MM.yyyy"));
            }
        }

        function test_refusals_data() {
            return [
                { tag: "empty keg, even expired", keg: { quantity: 50, usedQuantity: 50, rottedAt: scene.now - 10 },
                  title: "Кран пустой", body: "Подключите кег к крану в терминале" },
                { tag: "poured over", keg: { quantity: 50, usedQuantity: 51, rottedAt: 0 },
                  title: "Кран пустой", body: "Подключите кег к крану в терминале" },
                { tag: "expires this second", keg: { quantity: 50, usedQuantity: 1, rottedAt: Math.floor(Date.now() / 1000) },
                  title: "Истёк срок годности", body: "Подключите новый кег в терминале" },
                { tag: "no date is never expired", keg: { quantity: 50, usedQuantity: 1, rottedAt: 0 }, title: "" },
                { tag: "a date ahead", keg: { quantity: 50, usedQuantity: 1, rottedAt: scene.now + 3600 }, title: "" }
            ];
        }

        function test_refusals(data) {
            const dialog = kegDialog();
            dialog.show(Object.assign({ kegUuid: "k1", tapName: "Кран 1", price: 25000 }, data.keg));
            if (data.title === "") {
                tryCompare(info(dialog), "opened", true);
                compare(dialog.events, []);
                return;
            }
            const status = statusDialog(dialog);
            tryCompare(status, "opened", true);
            compare([status.text, status.body, status.isError], [data.title, data.body, true]);
            verify(!findChild(status.contentItem, "statusdialog.reject_button").visible, "only Продолжить");
            keyClick(Qt.Key_Escape);
            verify(status.opened, "Escape does not close the refusal");
            mouseClick(findChild(status.contentItem, "statusdialog.accept_button"));
            tryCompare(status, "visible", false);
            compare(dialog.events, ["rejected"]);
        }

        function test_emptyTap() {
            const dialog = kegDialog();
            dialog.showEmpty();
            tryCompare(statusDialog(dialog), "opened", true);
            compare(statusDialog(dialog).text, "Кран пустой");
            mouseClick(findChild(statusDialog(dialog).contentItem, "statusdialog.accept_button"));
            compare(dialog.events, ["rejected"]);
        }

        // Information → keypad → information → add, with the volume kept between the two.
        function test_volumeRoundTrip() {
            const dialog = kegDialog();
            dialog.show({ kegUuid: "k-round", tapName: "Кран 2", quantity: 50, usedQuantity: 10, price: 25000, rottedAt: 0 });
            const infoDialog = info(dialog);
            const numpadDialog = numpad(dialog);
            tryCompare(infoDialog, "opened", true);
            const volumeButton = child(infoDialog, "select_keg.quantity_button");
            compare(volumeButton.text, "Введите объем");
            compare(child(infoDialog, "tap_info.total").text, "0,00");
            verify(!child(infoDialog, "tap_info.accept_button").enabled);

            mouseClick(volumeButton);
            tryCompare(numpadDialog, "opened", true);
            verify(!infoDialog.visible);
            compare(numpadDialog.cash, "");
            compare(numpadDialog.maximumQuantity, 40);
            press(numpadDialog, ["1", ",", "5"]);
            apply(numpadDialog);
            tryCompare(infoDialog, "opened", true);
            verify(!numpadDialog.visible);
            compare(volumeButton.text, "1,5");
            compare(child(infoDialog, "tap_info.total").text, "375,00");

            // Opened again, the keypad shows the volume so far; its cancel keeps it.
            mouseClick(volumeButton);
            tryCompare(numpadDialog, "opened", true);
            compare(numpadDialog.cash, "1,5");
            press(numpadDialog, ["del", "del", "del", "2"]);
            keyClick(Qt.Key_Escape);
            tryCompare(infoDialog, "opened", true);
            compare(dialog.quantityInput, 1.5);
            compare(dialog.events, []);

            mouseClick(child(infoDialog, "tap_info.accept_button"));
            compare(dialog.events, ["add k-round 1.5"]);
            tryCompare(infoDialog, "visible", false);

            // A new keg starts with no volume chosen.
            dialog.show({ kegUuid: "k-round", tapName: "Кран 2", quantity: 50, usedQuantity: 10, price: 25000, rottedAt: 0 });
            tryCompare(infoDialog, "opened", true);
            compare(volumeButton.text, "Введите объем");
        }

        function test_cancelPaths_data() {
            return [
                { tag: "information: Отмена", steps: ["cancel"], events: ["rejected"] },
                { tag: "information: Escape", steps: ["escape"], events: ["rejected"] },
                { tag: "information: outside touch", steps: ["outside"], events: [], open: "info" },
                { tag: "keypad: Отмена, then information: Escape", steps: ["volume", "cancel", "escape"], events: ["rejected"] },
                { tag: "keypad: outside touch", steps: ["volume", "outside"], events: [], open: "numpad" }
            ];
        }

        function test_cancelPaths(data) {
            const dialog = kegDialog();
            dialog.show({ kegUuid: "k-cancel", tapName: "Кран 3", quantity: 30, usedQuantity: 0, price: 20000, rottedAt: 0 });
            tryCompare(info(dialog), "opened", true);
            let current = info(dialog);
            for (const step of data.steps) {
                if (step === "volume") {
                    mouseClick(child(current, "select_keg.quantity_button"));
                    current = numpad(dialog);
                    tryCompare(current, "opened", true);
                } else if (step === "cancel") {
                    mouseClick(findChild(child(current, current === info(dialog) ? "tap_info.footer" : "tap_numpad.footer"),
                                         "statusdialog.reject_button"));
                    if (current === numpad(dialog)) {
                        current = info(dialog);
                        tryCompare(current, "opened", true);
                    }
                } else if (step === "escape") {
                    keyClick(Qt.Key_Escape);
                } else if (step === "outside") {
                    mouseClick(scene, 4, 4);
                }
            }
            compare(dialog.events, data.events);
            if (data.open)
                verify((data.open === "info" ? info(dialog) : numpad(dialog)).opened);
            else
                tryCompare(info(dialog), "visible", false);
        }

        function test_numpadChecks_data() {
            return [
                { tag: "empty", keys: [], max: Infinity, error: "Введите объем" },
                { tag: "zero with a comma", keys: ["0", ","], max: Infinity, error: "Введите объем" },
                { tag: "0,000", keys: ["0", ",", "0", "0", "0"], max: Infinity, error: "Введите объем" },
                { tag: "all that is left", keys: ["1", "7", ",", "7"], max: 17.7, applied: 17.7 },
                { tag: "a hundredth more", keys: ["1", "7", ",", "7", "1"], max: 17.7, error: "В кеге осталось 17.7 л" },
                { tag: "no bound", keys: ["9", "9", "9", "9", "9"], max: Infinity, applied: 99999 }
            ];
        }

        function test_numpadChecks(data) {
            const numpadDialog = createTemporaryObject(numpadComponent, scene, { maximumQuantity: data.max });
            numpadDialog.open();
            tryCompare(numpadDialog, "opened", true);
            press(numpadDialog, data.keys);
            apply(numpadDialog);
            const error = child(numpadDialog, "numpadinput.footer");
            if (data.error) {
                compare(numpadDialog.applied, []);
                verify(error.visible);
                compare(error.text, data.error);
                compare(error.color, Theme.colorRed);
                verify(numpadDialog.opened);
            } else {
                compare(numpadDialog.applied, [data.applied]);
                compare(numpadDialog.cash, "", "a valid volume empties the field");
            }
        }

        function test_presets_data() {
            return [
                { tag: "empty +0.3", start: "", presses: [0], text: "0,30" },
                { tag: "1,5 +1", start: "1,5", presses: [2], text: "2,50" },
                { tag: "0,305 +0.3 rounds from the exact sum", start: "0,305", presses: [0], text: "0,60" },
                { tag: "three times +0.5", start: "", presses: [1, 1, 1], text: "1,50" },
                { tag: "+1.5 past what typing allows", start: "99999", presses: [3], text: "100000,50" }
            ];
        }

        function test_presets(data) {
            const numpadDialog = createTemporaryObject(numpadComponent, scene, { cash: data.start });
            numpadDialog.open();
            tryCompare(numpadDialog, "opened", true);
            for (const index of data.presses)
                preset(numpadDialog, index);
            compare(numpadDialog.cash, data.text);
        }

        // An error stays until a digit or a preset, across delete, a valid apply and reopening.
        function test_errorStaysUntilDigitOrPreset() {
            const numpadDialog = createTemporaryObject(numpadComponent, scene, { maximumQuantity: 2 });
            numpadDialog.open();
            tryCompare(numpadDialog, "opened", true);
            const error = child(numpadDialog, "numpadinput.footer");
            press(numpadDialog, ["5"]);
            apply(numpadDialog);
            compare(error.text, "В кеге осталось 2 л");
            press(numpadDialog, ["del", ","]);
            apply(numpadDialog);
            compare(error.text, "Введите объем");
            press(numpadDialog, ["del"]);
            numpadDialog.cash = "1,5";
            apply(numpadDialog);
            compare(numpadDialog.applied, [1.5]);
            numpadDialog.close();
            numpadDialog.open();
            tryCompare(numpadDialog, "opened", true);
            compare(error.text, "Введите объем");
            press(numpadDialog, ["1"]);
            compare(error.text, "");
            verify(!error.visible);
            apply(numpadDialog);
            compare(error.text, "");
            preset(numpadDialog, 3);
            compare(numpadDialog.cash, "1,50");
        }

        // The keypad's or the information card's own Отмена, or Escape.
        function leave(popup, footerName, how) {
            if (how === "escape")
                keyClick(Qt.Key_Escape);
            else
                mouseClick(findChild(child(popup, footerName), "statusdialog.reject_button"));
        }

        // The keypad's error belongs to one keg's choice: it outlives leaving the keypad and coming
        // back while the same keg is chosen, but the next keg's keypad opens without it, and that
        // keg's own volume, far past what the first one had left, is taken.
        function test_errorEndsWithTheKegsChoice_data() {
            return [
                { tag: "more than is left, Escape, next keg", keys: ["5"], error: "В кеге осталось 2 л", leave: "escape", nextKeg: true },
                { tag: "more than is left, Отмена, next keg", keys: ["5"], error: "В кеге осталось 2 л", leave: "cancel", nextKeg: true },
                { tag: "nothing typed, Escape, next keg", keys: [], error: "Введите объем", leave: "escape", nextKeg: true },
                { tag: "nothing typed, Отмена, next keg", keys: [], error: "Введите объем", leave: "cancel", nextKeg: true },
                { tag: "more than is left, Escape, same keg", keys: ["5"], error: "В кеге осталось 2 л", leave: "escape", nextKeg: false },
                { tag: "nothing typed, Отмена, same keg", keys: [], error: "Введите объем", leave: "cancel", nextKeg: false }
            ];
        }

        function test_errorEndsWithTheKegsChoice(data) {
            const dialog = kegDialog();
            const infoDialog = info(dialog);
            const numpadDialog = numpad(dialog);
            const error = child(numpadDialog, "numpadinput.footer");
            dialog.show({ kegUuid: "k-a", tapName: "Кран 1", quantity: 10, usedQuantity: 8, price: 25000, rottedAt: 0 });
            tryCompare(infoDialog, "opened", true, 10000);
            mouseClick(child(infoDialog, "select_keg.quantity_button"));
            tryCompare(numpadDialog, "opened", true, 10000);
            press(numpadDialog, data.keys);
            apply(numpadDialog);
            compare(error.text, data.error);
            leave(numpadDialog, "tap_numpad.footer", data.leave);
            tryCompare(infoDialog, "opened", true, 10000);

            if (data.nextKeg) {
                leave(infoDialog, "tap_info.footer", data.leave);
                tryCompare(infoDialog, "visible", false, 10000);
                compare(dialog.events, ["rejected"]);
                dialog.show({ kegUuid: "k-b", tapName: "Кран 2", quantity: 30, usedQuantity: 0, price: 25000, rottedAt: 0 });
                tryCompare(infoDialog, "opened", true, 10000);
            }
            mouseClick(child(infoDialog, "select_keg.quantity_button"));
            tryCompare(numpadDialog, "opened", true, 10000);
            if (!data.nextKeg) {
                compare(error.text, data.error, "the same keg's keypad keeps its error");
                verify(error.visible);
                return;
            }

            compare(error.text, "", "the next keg's keypad opens without the error of the one before");
            verify(!error.visible);
            compare(numpadDialog.cash, "");
            compare(numpadDialog.maximumQuantity, 30);
            if (data.keys.length && data.leave === "escape") {
                waitForRendering(scene, 5000);
                verify(Screenshots.save(scene, "kegs_next_keg_numpad") !== "");
            }
            press(numpadDialog, ["2", "5"]);
            apply(numpadDialog);
            tryCompare(infoDialog, "opened", true, 10000);
            mouseClick(child(infoDialog, "tap_info.accept_button"));
            compare(dialog.events, ["rejected", "add k-b 25"]);
        }

        function test_addEnabledUpToWhatIsLeft_data() {
            return [
                { tag: "nothing chosen", input: 0, enabled: false, total: "0,00" },
                { tag: "0.33 l", input: 0.33, enabled: true, total: "82,50" },
                { tag: "exactly what is left", input: 17.7, enabled: true, total: "4 425,00" },
                { tag: "a thousandth more", input: 17.701, enabled: false, total: "4 425,25" }
            ];
        }

        function test_addEnabledUpToWhatIsLeft(data) {
            const infoDialog = createTemporaryObject(infoComponent, scene, { quantityInput: data.input });
            infoDialog.open();
            tryCompare(infoDialog, "opened", true);
            compare(child(infoDialog, "tap_info.accept_button").enabled, data.enabled);
            compare(child(infoDialog, "tap_info.total").text, data.total);
            compare(child(infoDialog, "tap_info.volume").value, "50 л");
        }

        function test_markingBlock_data() {
            return [
                { tag: "no code", markcode: "", horeca: false, block: false },
                { tag: "checked code", markcode: "0104600000000001215abc\u001d93abcd", horeca: false, block: true,
                  badge: "РР: Разрешено", description: true },
                { tag: "relaxed regime", markcode: "0104600000000001215abc", horeca: true, block: true,
                  badge: "Режим послабления: Разрешено", description: false }
            ];
        }

        function test_markingBlock(data) {
            const infoDialog = createTemporaryObject(infoComponent, scene, {
                markcode: data.markcode, isHoreca: data.horeca, markcodeStatus: "success",
                markcodeDescription: "<b>Код</b> проверен" });
            infoDialog.open();
            tryCompare(infoDialog, "opened", true);
            const block = child(infoDialog, "tap_info.markcode_block");
            compare(block.visible, data.block);
            if (!data.block)
                return;
            compare(child(infoDialog, "tap_info.check_badge").text, data.badge);
            const description = child(infoDialog, "tap_info.check_description").contentItem.children[0];
            compare(description.visible, data.description);
            compare(description.text, "РР: <b>Код</b> проверен");
            compare(description.textFormat, Text.PlainText);
        }
    }
}
