import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4UiKit

Item {
    id: scene
    width: 375
    height: 812

    Component {
        id: tumblerComponent
        VLTumbler {}
    }

    Component {
        id: tipComponent
        VLToolTip {}
    }

    Component {
        id: hallComponent
        HallComboBox {
            textRole: "name"
            valueRole: "hallId"
        }
    }

    Component {
        id: choiceComponent
        VLComboBox {
            textRole: "name"
            valueRole: "hallId"
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "TumblerTipCombo"
        when: windowShown

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, scene, { "target": target, "signalName": signalName });
        }

        function test_tumbler() {
            const tumbler = createTemporaryObject(tumblerComponent, scene);
            const minutes = spy(tumbler, "minutesChanged");
            const hours = spy(tumbler, "hoursChanged");
            const column = findChild(tumbler, "minutesColumn");
            tryVerify(() => column.currentItem !== null);
            const numberAt = (item, index) => {
                if (item.index === index && item.text !== undefined)
                    return item;
                for (let i = 0; i < item.children.length; ++i) {
                    const found = numberAt(item.children[i], index);
                    if (found)
                        return found;
                }
                return null;
            };
            let two = null;
            tryVerify(() => (two = numberAt(column, 2)) !== null);
            mouseClick(two);
            compare(tumbler.minutesIndex, 2);
            compare(minutes.count, 1);
            compare(minutes.signalArguments[0][0], 2);
            tumbler.hoursIndex = 23;
            compare(findChild(tumbler, "hoursColumn").currentIndex, 23);
            compare(hours.count, 0, "written indexes are not reported");
        }

        function test_toolTipLooks() {
            const tip = createTemporaryObject(tipComponent, scene);
            tip.show("Без лука", 10000);
            tryCompare(tip, "opened", true);
            compare(tip.width, 280);
            const label = findChild(tip.contentItem, "label");
            const oneLine = tip.height;
            compare(oneLine, label.height);
            tip.text = "Без лука\nБез соли";
            tryVerify(() => tip.height > oneLine);
            tip.type = "hotkey";
            compare(tip.width, 24);
            compare(tip.height, 24);
            compare(tip.background.borderWidth, 0);
            compare(tip.closePolicy, Popup.NoAutoClose);
            compare(label.wrapMode, Text.NoWrap);
            tip.type = "hint";
            compare(tip.width, 280);
            compare(tip.background.borderWidth, 1);
            compare(tip.background.topLeftRadius, 0);
            compare(label.wrapMode, Text.Wrap);
        }

        function test_hallComboBox() {
            const halls = createTemporaryQmlObject("import QtQuick; ListModel { ListElement { name: \"Основной\"; hallId: 1 } ListElement { name: \"Веранда\"; hallId: 2 } }", scene);
            const combo = createTemporaryObject(hallComponent, scene, { "model": halls });
            const all = createTemporaryObject(spyComponent, scene, { "target": combo, "signalName": "clickAllButton" });
            const activated = createTemporaryObject(spyComponent, scene, { "target": combo, "signalName": "activated" });
            compare(findChild(combo, "fieldText").text, "Основной");
            mouseClick(combo);
            tryCompare(combo.popup, "opened", true);
            const allRow = findChild(combo.popup.contentItem, "allRow");
            tryCompare(combo.popup, "height", 48 + 96);
            mouseClick(allRow);
            tryCompare(combo.popup, "visible", false);
            compare(combo.currentIndex, -1);
            compare(all.count, 1);
            compare(activated.count, 0);
            compare(findChild(combo, "fieldText").text, "Все");
            verify(allRow.isCurrentIndex);
            mouseClick(combo);
            tryCompare(combo.popup, "opened", true);
            mouseClick(allRow);
            compare(all.count, 2, "picking it again still answers");
            combo.currentIndex = 1;
            compare(findChild(combo, "fieldText").text, "Веранда");
            verify(!allRow.isCurrentIndex);
            combo.currentIndex = -1;
            compare(all.count, 2, "set from outside: no answer");
        }

        // Two short names and fourteen that take several lines at a small scale with a large font.
        function longNames() {
            const names = createTemporaryQmlObject("import QtQuick; ListModel {}", scene);
            names.append({ "name": "Стол 1", "hallId": 1 });
            names.append({ "name": "Стол 2", "hallId": 2 });
            for (let i = 3; i <= 16; ++i)
                names.append({ "name": "Стол " + i + " в дальнем углу зала у аквариума с морскими рыбами", "hallId": i });
            return names;
        }

        function entryList(combo) {
            return findChild(combo.popup.contentItem, "hallList") || combo.popup.contentItem;
        }

        // The row's box inside the list's, in the list's own coordinates.
        function rowInList(list, index) {
            const row = list.itemAtIndex(index);
            if (!row)
                return null;
            const at = row.mapToItem(list, 0, 0);
            return { "top": at.y, "bottom": at.y + row.height };
        }

        function test_reopenedListShowsItsEntry_data() {
            return [
                { tag: "choice list", component: choiceComponent },
                { tag: "hall list", component: hallComponent }
            ];
        }

        // A list opened after its last entry was chosen shows that entry whole, its rows as tall as
        // their lines make them after a larger font was saved while the list was closed.
        function test_reopenedListShowsItsEntry(data) {
            DpiSettings.dpiScale = 0.7;
            DpiSettings.dFontScale = 1.2;
            const combo = createTemporaryObject(data.component, scene, { "model": longNames() });
            const last = combo.count - 1;
            mouseClick(combo);
            tryCompare(combo.popup, "opened", true);
            const list = entryList(combo);
            // Scrolled to the end, as far as the rows made on the way let it go.
            let shown = null;
            tryVerify(() => {
                list.positionViewAtEnd();
                shown = rowInList(list, last);
                return shown !== null && shown.bottom <= list.height + 1;
            });
            mouseClick(list.itemAtIndex(last), 10, (list.height - shown.top) / 2);
            tryCompare(combo.popup, "visible", false);
            compare(combo.currentIndex, last);
            DpiSettings.dFontScale = 1.3;
            mouseClick(combo);
            tryCompare(combo.popup, "opened", true);
            waitForRendering(scene);
            shown = rowInList(list, last);
            verify(shown, "the entry is laid out");
            verify(list.itemAtIndex(last).height > DpiSettings.scaling(48) + 1, "the entry takes several lines");
            verify(shown.top >= -1 && shown.bottom <= list.height + 1,
                   "the entry at " + shown.top.toFixed(1) + "–" + shown.bottom.toFixed(1) + " in a list of " + list.height.toFixed(1));
        }

        function test_longListMeasuresItsRows_data() {
            return [
                { tag: "choice list", component: choiceComponent },
                { tag: "hall list", component: hallComponent }
            ];
        }

        // A list whose rows wrap to different heights scrolls as far as its rows reach: from its first
        // opening on it measures them all, at its start, at its end and after the font changes while
        // it is open, instead of taking the rows it has not laid out as tall as those it has.
        function test_longListMeasuresItsRows(data) {
            DpiSettings.dpiScale = 0.7;
            DpiSettings.dFontScale = 1.3;
            const combo = createTemporaryObject(data.component, scene, { "model": longNames() });
            mouseClick(combo);
            tryCompare(combo.popup, "opened", true);
            const list = entryList(combo);
            const measured = (when) => {
                waitForRendering(scene);
                let rows = 0;
                for (let i = 0; i < list.count; ++i) {
                    const row = list.itemAtIndex(i);
                    verify(row, when + ": row " + i + " is not laid out");
                    rows += row.height;
                }
                verify(Math.abs(list.contentHeight - rows) < 0.5,
                       when + ": the list takes " + list.contentHeight.toFixed(1) + " for rows of " + rows.toFixed(1));
            };
            measured("opened");
            list.positionViewAtEnd();
            measured("at its end");
            DpiSettings.dFontScale = 1.0;
            measured("with a smaller font");
        }

        function test_restingPointerLeavesTheList_data() {
            return [
                { tag: "choice list", component: choiceComponent },
                { tag: "hall list", component: hallComponent }
            ];
        }

        // A list opened on its last entry stays at its end under a mouse pointer that comes to rest
        // over the row cut at its upper edge: the row is drawn highlighted, and the list neither
        // scrolls to it nor lets the chosen entry go.
        function test_restingPointerLeavesTheList(data) {
            DpiSettings.dpiScale = 0.7;
            DpiSettings.dFontScale = 1.3;
            const combo = createTemporaryObject(data.component, scene, { "model": longNames() });
            const last = combo.count - 1;
            combo.currentIndex = last;
            combo.popup.open();
            tryCompare(combo.popup, "opened", true);
            waitForRendering(scene);
            const list = entryList(combo);
            const end = list.contentY;
            let cut = -1;
            for (let i = 0; i < list.count && cut < 0; ++i) {
                const row = rowInList(list, i);
                if (row && row.top < 0 && row.bottom > 2)
                    cut = i;
            }
            verify(cut >= 0, "a row is cut at the list's upper edge");
            mouseMove(list, list.width / 2, 1);
            const hovered = findChild(list.itemAtIndex(cut), "vlcomboboxdelegate.background");
            tryVerify(() => Qt.colorEqual(hovered.color, Theme.colorBrand), 5000, "the row under the pointer is highlighted");
            waitForRendering(scene);
            compare(list.contentY, end, "the list stays at its end");
            const shown = rowInList(list, last);
            verify(shown && shown.bottom <= list.height + 1, "the chosen entry stays whole");
        }

        // Thirty tables, more than the list shows at once.
        function tables() {
            const names = createTemporaryQmlObject("import QtQuick; ListModel {}", scene);
            for (let i = 1; i <= 30; ++i)
                names.append({ "name": "Стол " + i, "hallId": i });
            return names;
        }

        // The rows drawn apart in the brand colour, the hall list's "Все" as -1.
        function drawnRows(combo) {
            const list = entryList(combo);
            const drawn = [];
            const allRow = findChild(combo.popup.contentItem, "allRow");
            if (allRow && Qt.colorEqual(findChild(allRow, "vlcomboboxdelegate.background").color, Theme.colorBrand))
                drawn.push(-1);
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i);
                if (row && Qt.colorEqual(findChild(row, "vlcomboboxdelegate.background").color, Theme.colorBrand))
                    drawn.push(i);
            }
            return drawn;
        }

        // Opens the list by a tap on the field, which takes the keys, and leaves the pointer there.
        function openList(component, current) {
            const combo = createTemporaryObject(component, scene, { "model": tables() });
            combo.currentIndex = current;
            mouseMove(combo);
            mouseClick(combo);
            tryCompare(combo.popup, "opened", true);
            waitForRendering(scene);
            verify(combo.activeFocus);
            return combo;
        }

        // Rests the pointer on the middle of a row that the list shows whole, "Все" for -1.
        function restPointerOn(combo, index) {
            const row = index < 0 ? findChild(combo.popup.contentItem, "allRow") : entryList(combo).itemAtIndex(index);
            const list = entryList(combo);
            if (index >= 0) {
                const box = rowInList(list, index);
                verify(box.top >= 0 && box.bottom <= list.height + 0.5, "row " + index + " is shown whole");
            }
            mouseMove(row, row.width / 2, row.height / 2);
            tryVerify(() => drawnRows(combo).indexOf(index) >= 0, 5000, "the row under the pointer is drawn apart");
            waitForRendering(scene);
        }

        function test_enterTakesTheRowUnderThePointer_data() {
            return [
                { tag: "choice list opened on its first entry", component: choiceComponent, current: 0, row: 3 },
                { tag: "choice list opened on its last entry", component: choiceComponent, current: 29, row: 26 },
                { tag: "hall list opened on its first entry", component: hallComponent, current: 0, row: 3 },
                { tag: "hall list opened on its last entry", component: hallComponent, current: 29, row: 26 },
                { tag: "hall list, all halls", component: hallComponent, current: 2, row: -1 }
            ];
        }

        // With the pointer resting on a row, that row alone is drawn apart, and Enter chooses it.
        function test_enterTakesTheRowUnderThePointer(data) {
            const combo = openList(data.component, data.current);
            const activated = spy(combo, "activated");
            const allHalls = data.row < 0 ? spy(combo, "clickAllButton") : null;
            restPointerOn(combo, data.row);
            compare(drawnRows(combo), [data.row]);
            keyClick(Qt.Key_Return);
            tryCompare(combo.popup, "visible", false);
            compare(combo.currentIndex, data.row);
            if (allHalls) {
                compare(allHalls.count, 1);
                compare(activated.count, 0);
            } else {
                compare(activated.count, 1);
                compare(activated.signalArguments[0][0], data.row);
            }
        }

        function test_arrowKeysMoveTheDrawnRow_data() {
            const rows = [];
            for (const list of [{ name: "choice list", component: choiceComponent },
                                { name: "hall list", component: hallComponent }]) {
                rows.push({ tag: list.name + ", from the entry chosen", component: list.component, current: 6,
                            pointer: -2, downs: 2, row: 8 });
                rows.push({ tag: list.name + ", from the row under the pointer", component: list.component, current: 0,
                            pointer: 3, downs: 2, row: 5 });
                // The list scrolls to the keys' row and brings other rows under the pointer.
                rows.push({ tag: list.name + ", past the list's end under a resting pointer", component: list.component,
                            current: 0, pointer: 4, downs: 4, row: 8 });
            }
            return rows;
        }

        // The arrow keys move the row drawn apart, over the pointer's, keep it in view, and Enter
        // chooses it.
        function test_arrowKeysMoveTheDrawnRow(data) {
            const combo = openList(data.component, data.current);
            const list = entryList(combo);
            if (data.pointer > -2)
                restPointerOn(combo, data.pointer);
            compare(drawnRows(combo), data.pointer > -2 ? [data.pointer] : [], "drawn before the keys");
            for (let i = 0; i < data.downs; ++i)
                keyClick(Qt.Key_Down);
            waitForRendering(scene);
            compare(drawnRows(combo), [data.row], "drawn after the keys");
            const shown = rowInList(list, data.row);
            verify(shown.top >= -0.5 && shown.bottom <= list.height + 0.5,
                   "the row at " + shown.top.toFixed(1) + "–" + shown.bottom.toFixed(1) + " in a list of " + list.height.toFixed(1));
            keyClick(Qt.Key_Return);
            tryCompare(combo.popup, "visible", false);
            compare(combo.currentIndex, data.row);
        }

        function test_pointerPassingOverLeavesTheList_data() {
            return [
                { tag: "choice list", component: choiceComponent },
                { tag: "hall list", component: hallComponent }
            ];
        }

        // The pointer passing up over the rows of a list whose chosen entry is cut at its upper edge,
        // and on out of it, leaves the list where it stands: the highlight goes back to the chosen
        // entry without the list scrolling to it, and Enter keeps the entry.
        function test_pointerPassingOverLeavesTheList(data) {
            const combo = openList(data.component, 1);
            const activated = spy(combo, "activated");
            const list = entryList(combo);
            list.contentY = list.contentY + DpiSettings.scaling(20);
            waitForRendering(scene);
            const stands = list.contentY;
            verify(rowInList(list, 1).top < 0, "the entry chosen is cut at the list's upper edge");
            for (let y = list.height - 2; y > 2; y -= 20)
                mouseMove(list, list.width / 2, y);
            mouseMove(list, list.width / 2, 2);
            tryVerify(() => drawnRows(combo).indexOf(1) >= 0, 5000, "the entry under the pointer is drawn apart");
            // Down again to a row below, and out.
            mouseMove(list, list.width / 2, list.height / 2);
            tryVerify(() => drawnRows(combo).length === 1 && drawnRows(combo)[0] > 1, 5000,
                      "a row below is drawn apart");
            mouseMove(scene, scene.width - 1, scene.height - 1);
            tryVerify(() => drawnRows(combo).length === 0, 5000, "no row is drawn apart once the pointer left");
            waitForRendering(scene);
            compare(list.contentY, stands, "the list stays where it stood");
            keyClick(Qt.Key_Return);
            tryCompare(combo.popup, "visible", false);
            compare(combo.currentIndex, 1);
            compare(activated.count, 1);
        }

        function test_escapeKeepsTheEntry_data() {
            return [
                { tag: "choice list", component: choiceComponent },
                { tag: "hall list", component: hallComponent }
            ];
        }

        function test_escapeKeepsTheEntry(data) {
            const combo = openList(data.component, 6);
            const activated = spy(combo, "activated");
            restPointerOn(combo, 7);
            keyClick(Qt.Key_Down);
            compare(drawnRows(combo), [8]);
            keyClick(Qt.Key_Escape);
            tryCompare(combo.popup, "visible", false);
            compare(combo.currentIndex, 6);
            compare(activated.count, 0);
        }

        // The tables of the rows drawn apart.
        function drawnTables(combo) {
            return drawnRows(combo).map(index => index < 0 ? "Все" : combo.textAt(index));
        }

        // The list's rows stand where the model's changes put them: a list draws a change on its
        // next layout, and until then its rows stand at their former places.
        function laidOut(list) {
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i);
                if (row && row.index !== i)
                    return false;
            }
            return true;
        }

        // The hub deletes or adds tables while the list stands open on "Стол 25", with the keys on
        // "Стол 27" or untouched. A table that stays keeps the highlight or the choice; one that went
        // gives it to a table beside it.
        function test_rowsChangeUnderTheOpenList_data() {
            const changes = [
                { name: "keys, rows after theirs removed", downs: 2, remove: [27, 3], drawn: ["Стол 27"] },
                { name: "keys, rows before theirs removed", downs: 2, remove: [0, 5], drawn: ["Стол 27"] },
                { name: "keys, their row removed", downs: 2, remove: [26, 1], drawn: ["Стол 26", "Стол 28"] },
                { name: "keys, their row and the list's end removed", downs: 2, remove: [20, 10], drawn: ["Стол 20"] },
                { name: "keys, rows inserted before theirs", downs: 2, insert: [0, 3], drawn: ["Стол 27"] },
                { name: "entry, rows before it removed", downs: 0, remove: [0, 5], entry: ["Стол 25"] },
                { name: "entry, its row removed", downs: 0, remove: [24, 1], entry: ["Стол 24", "Стол 26"] },
                { name: "entry, its row and the list's end removed", downs: 0, remove: [20, 10], entry: ["Стол 20"] },
                { name: "entry, rows inserted before it", downs: 0, insert: [0, 3], entry: ["Стол 25"] }
            ];
            const rows = [];
            for (const list of [{ name: "choice list", component: choiceComponent },
                                { name: "hall list", component: hallComponent }]) {
                for (const change of changes)
                    rows.push(Object.assign({ tag: list.name + ", " + change.name, component: list.component }, change));
            }
            return rows;
        }

        // At most one row is drawn apart, a row the list has, and shown; Enter chooses it, or keeps
        // the entry when none is drawn; the closed field shows the table chosen.
        function test_rowsChangeUnderTheOpenList(data) {
            const combo = openList(data.component, 24);
            const names = combo.model;
            for (let i = 0; i < data.downs; ++i)
                keyClick(Qt.Key_Down);
            compare(drawnTables(combo), data.downs > 0 ? ["Стол 27"] : [], "drawn before the change");
            if (data.remove)
                names.remove(data.remove[0], data.remove[1]);
            for (let i = 0; data.insert && i < data.insert[1]; ++i)
                names.insert(data.insert[0], { "name": "Новый стол " + (i + 1), "hallId": 100 + i });
            const list = entryList(combo);
            tryVerify(() => laidOut(list), 5000, "the list lays out its changed rows");
            const drawn = drawnRows(combo);
            verify(drawn.length <= 1, "drawn after the change: " + JSON.stringify(drawn));
            if (data.drawn) {
                compare(drawn.length, 1, "a row is drawn after the change");
                verify(drawn[0] >= 0 && drawn[0] < combo.count, "row " + drawn[0] + " of " + combo.count + " is drawn");
                verify(data.drawn.indexOf(combo.textAt(drawn[0])) >= 0,
                       "\"" + combo.textAt(drawn[0]) + "\" is drawn, not one of " + JSON.stringify(data.drawn));
                tryVerify(() => {
                    const shown = rowInList(list, drawn[0]);
                    return shown !== null && shown.top >= -0.5 && shown.bottom <= list.height + 0.5;
                }, 5000, "the drawn row is shown whole");
            } else {
                compare(drawn, [], "drawn after the change");
            }
            const chosen = data.drawn ? combo.textAt(drawn[0]) : null;
            keyClick(Qt.Key_Return);
            tryCompare(combo.popup, "visible", false);
            verify(combo.currentIndex >= 0 && combo.currentIndex < combo.count,
                   "entry " + combo.currentIndex + " of " + combo.count + " chosen");
            const field = combo.contentItem.text;
            if (chosen)
                compare(field, chosen, "the field shows the row Enter took");
            else
                verify(data.entry.indexOf(field) >= 0, "the field shows \"" + field + "\", not one of " + JSON.stringify(data.entry));
            compare(field, combo.textAt(combo.currentIndex), "the field shows the entry chosen");
        }

        // Puts the rows in place as a model whose rows have no key of its own does: the rows past the
        // shorter list are removed or added at the end, and the others are written over one by one.
        function rewriteInPlace(names, rows) {
            while (names.count > rows.length)
                names.remove(names.count - 1);
            for (let i = names.count; i < rows.length; ++i)
                names.append(rows[i]);
            for (let i = 0; i < rows.length; ++i)
                names.set(i, rows[i]);
        }

        // The hub deletes or adds tables while the list stands on "Стол 25", open with the keys on
        // "Стол 27", open with no row drawn, or closed, and the model writes its rows over in place; or
        // every table goes and tables come back.
        function test_rowsRewrittenInPlace_data() {
            const changes = [
                { name: "a row before it removed", rows: (tables) => tables.slice(1) },
                { name: "a row added before it",
                  rows: (tables) => [{ "name": "Новый стол", "hallId": 100 }].concat(tables) },
                { name: "its own row removed", own: true,
                  rows: (tables, own) => tables.filter(row => row.name !== own) }
            ];
            const rows = [];
            for (const list of [{ name: "choice list", component: choiceComponent },
                                { name: "hall list", component: hallComponent }]) {
                for (const state of [{ name: "keys", downs: 2, held: "Стол 27", gone: ["Стол 26", "Стол 28"] },
                                     { name: "entry", open: true, held: "Стол 25", gone: ["Стол 24", "Стол 26"] },
                                     { name: "closed", held: "Стол 25", gone: ["Стол 24", "Стол 26"] }]) {
                    for (const change of changes)
                        rows.push(Object.assign({ tag: list.name + ", " + state.name + ", " + change.name,
                                                  component: list.component }, state, change));
                }
            }
            rows.push(Object.assign({ tag: "hall list, all halls, a row before it removed", component: hallComponent,
                                      current: -1, held: "Все" }, changes[0]));
            // Emptied, and filled again with the same tables or with others.
            for (const list of [{ name: "choice list", component: choiceComponent },
                                { name: "hall list", component: hallComponent }]) {
                rows.push({ tag: list.name + ", closed, every row removed, then the same rows back",
                            component: list.component, held: "Стол 25", emptied: true, rows: (tables) => tables });
                rows.push({ tag: list.name + ", closed, every row removed, then other rows",
                            component: list.component, held: "Зал 1", emptied: true,
                            rows: () => [{ "name": "Зал 1", "hallId": 201 }, { "name": "Зал 2", "hallId": 202 }] });
            }
            // Nothing chosen yet: the list stands on whatever row is first.
            for (const list of [{ name: "choice list", component: choiceComponent },
                                { name: "hall list", component: hallComponent }]) {
                rows.push(Object.assign({ tag: list.name + ", nothing chosen, closed, a row added before the first",
                                          component: list.component, current: 0, held: "Новый стол" }, changes[1]));
                rows.push({ tag: list.name + ", nothing chosen, closed, the first row moved past the second",
                            component: list.component, current: 0, held: "Стол 2",
                            rows: (tables) => [tables[1], tables[0]].concat(tables.slice(2)) });
                rows.push(Object.assign({ tag: list.name + ", nothing chosen, open, a row added before the first",
                                          component: list.component, current: 0, open: true, held: "Новый стол" },
                                        changes[1]));
            }
            return rows;
        }

        // The row drawn apart and the entry chosen stay on their tables; one whose own table went gives
        // way to a table beside it. At most one row is drawn apart, Enter takes it or keeps the entry,
        // and the field shows the table held.
        function test_rowsRewrittenInPlace(data) {
            const current = data.current !== undefined ? data.current : 24;
            let combo;
            if (data.downs || data.open) {
                combo = openList(data.component, current);
                for (let i = 0; i < (data.downs || 0); ++i)
                    keyClick(Qt.Key_Down);
                compare(drawnTables(combo), data.downs ? [data.held] : [], "drawn before the change");
            } else {
                combo = createTemporaryObject(data.component, scene, { "model": tables() });
                combo.currentIndex = current;
            }
            const names = combo.model;
            const before = [];
            for (let i = 0; i < names.count; ++i)
                before.push({ "name": names.get(i).name, "hallId": names.get(i).hallId });
            if (data.emptied) {
                rewriteInPlace(names, []);
                compare(combo.currentIndex, -1, "an empty list has no entry");
                compare(combo.currentValue, undefined, "an empty list hands on no table");
            }
            rewriteInPlace(names, data.rows(before, data.held));
            const held = data.own ? data.gone : [data.held];
            if (combo.popup.visible) {
                const list = entryList(combo);
                tryVerify(() => laidOut(list), 5000, "the list lays out its changed rows");
                const drawn = drawnTables(combo);
                if (data.downs) {
                    compare(drawn.length, 1, "drawn after the change: " + JSON.stringify(drawn));
                    verify(held.indexOf(drawn[0]) >= 0, "\"" + drawn[0] + "\" is drawn, not one of " + JSON.stringify(held));
                } else {
                    compare(drawn, [], "drawn after the change");
                }
                keyClick(Qt.Key_Return);
                tryCompare(combo.popup, "visible", false);
            }
            const field = combo.contentItem.text;
            verify(held.indexOf(field) >= 0, "the field shows \"" + field + "\", not one of " + JSON.stringify(held));
            if (data.current !== -1)
                compare(combo.currentValue, names.get(combo.currentIndex).hallId, "the value of the table shown");
        }

        function cleanup() {
            DpiSettings.dpiScale = 1;
            DpiSettings.dFontScale = 1;
        }

        function test_hallListHeight_data() {
            return [
                { tag: "empty", halls: 0, list: 0 },
                { tag: "five fit", halls: 5, list: 240 },
                { tag: "eight scroll", halls: 8, list: 260 }
            ];
        }

        function test_hallListHeight(data) {
            const names = [];
            for (let i = 0; i < data.halls; ++i)
                names.push({ "name": "Зал " + (i + 1), "hallId": i });
            const combo = createTemporaryObject(hallComponent, scene, { "model": names });
            mouseClick(combo);
            tryCompare(combo.popup, "opened", true);
            const list = findChild(combo.popup.contentItem, "hallList");
            tryCompare(list, "height", data.list);
            tryCompare(combo.popup, "height", 48 + data.list);
        }
    }
}
