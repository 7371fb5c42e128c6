import QtQuick
import QtTest
import vl4UiKit

// The date field with the full-screen calendar: typed dates at the bounds, with time, and
// the calendar's "Сохранить".
Item {
    id: scene
    width: 375
    height: 812

    Component {
        id: fieldComponent
        MDatePicker {
            property var events: []
            x: 16
            y: 16
            width: 320
            onDateInputed: events.push("inputed")
            onDatePicked: date => events.push("picked " + Qt.formatDateTime(date, "dd.MM.yyyy hh:mm:ss"))
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "MDatePicker"
        when: windowShown

        function make(properties) {
            return createTemporaryObject(fieldComponent, scene, properties || {});
        }

        function box(field) {
            return findChild(field, "field");
        }

        // Types as a user would, all selected first; returns once the pause in typing was reported.
        function type(field, keys) {
            const edited = createTemporaryObject(spyComponent, scene, { target: field, signalName: "textEdited" });
            box(field).forceActiveFocus();
            box(field).selectAll();
            for (const key of keys)
                keyClick(key);
            edited.wait(2000);
        }

        function stamp(date) {
            return Qt.formatDateTime(date, "dd.MM.yyyy hh:mm:ss");
        }

        function test_typed_data() {
            const today = new Date();
            const tomorrow = new Date(today.getFullYear(), today.getMonth(), today.getDate() + 1);
            const digits = date => Qt.formatDate(date, "ddMMyyyy");
            return [
                { tag: "today", keys: digits(today), stored: Qt.formatDate(today, "dd.MM.yyyy") + " 00:00:00" },
                { tag: "tomorrow", keys: digits(tomorrow), stored: null },
                { tag: "lower bound itself", keys: "01011900", stored: null },
                { tag: "day after the lower bound", keys: "02011900", stored: "02.01.1900 00:00:00" },
                { tag: "year below 1900", keys: "31121899", stored: null },
                { tag: "day 0", keys: "00052020", stored: null },
                { tag: "day 32", keys: "32052020", stored: null },
                { tag: "month 13", keys: "10132020", stored: null },
                { tag: "31 February", keys: "31022023", stored: null },
                { tag: "31 April", keys: "31042023", stored: null },
                { tag: "29 February of a leap year", keys: "29022024", stored: "29.02.2024 00:00:00" },
                { tag: "partly filled", keys: "050320", stored: null }
            ];
        }

        function test_typed(data) {
            const field = make();
            const before = field.currentDate;
            type(field, data.keys);
            if (data.stored === null) {
                verify(field.isError);
                compare(field.currentDate, before);
                compare(field.events, []);
            } else {
                verify(!field.isError);
                compare(stamp(field.currentDate), data.stored);
                compare(field.events, ["inputed"]);
            }
        }

        // The form empties the field when the guest has no birth date; a tap anywhere on it, then the
        // digits, gives the date typed.
        function test_emptyFieldTakesTypingWhereverTapped_data() {
            return [
                { tag: "left edge", at: 0.03 },
                { tag: "a third in", at: 0.33 },
                { tag: "middle", at: 0.5 },
                { tag: "past the last position", at: 0.8 }
            ];
        }

        function test_emptyFieldTakesTypingWhereverTapped(data) {
            const field = make();
            field.text = "";
            const edited = createTemporaryObject(spyComponent, scene, { target: field, signalName: "textEdited" });
            mouseClick(box(field), box(field).width * data.at, box(field).height / 2);
            verify(box(field).activeFocus);
            for (const key of "02011990")
                keyClick(key);
            edited.wait(2000);
            compare(field.text, "02.01.1990");
            verify(!field.isError);
            compare(stamp(field.currentDate), "02.01.1990 00:00:00");
        }

        function test_typedWithTime_data() {
            return [
                { tag: "hour 24", keys: "050320242400", stored: null },
                { tag: "last minute", keys: "050320242359", stored: "05.03.2024 23:59:00" }
            ];
        }

        function test_typedWithTime(data) {
            const field = make({ enableTime: true });
            type(field, data.keys);
            if (data.stored === null)
                verify(field.isError);
            else
                compare(stamp(field.currentDate), data.stored);
        }

        function test_textFollowsDateAndFormat() {
            const field = make({ currentDate: new Date(2024, 2, 5) });
            compare(field.text, "05.03.2024");
            box(field).forceActiveFocus();
            field.currentDate = new Date(2024, 2, 6);
            compare(field.text, "05.03.2024", "not rewritten under the user's hands");
            field.enableTime = true;
            compare(field.text, "06.03.2024 00:00", "a format change rewrites it at once");
            field.visibleSeconds = true;
            compare(field.text, "06.03.2024 00:00:00");
            box(field).focus = false;
            field.currentDate = new Date(2024, 2, 7, 8, 9, 10);
            compare(field.text, "07.03.2024 08:09:10");
        }

        function calendarOf(field) {
            return findChild(field.calendarPopup.contentItem, "calendar");
        }

        function dayCell(calendar, year, month, day) {
            const view = findChild(calendar, "calendar.days_view");
            tryVerify(() => view.currentItem && !view.moving && view.contentX === view.currentItem.x, 2000);
            const search = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i];
                    if (child.hasOwnProperty("equalsCurrentDate") && child.model.year === year
                            && child.model.month === month && child.model.day === day)
                        return child;
                    const found = search(child);
                    if (found)
                        return found;
                }
                return null;
            };
            return search(view.currentItem);
        }

        function openCalendar(field) {
            mouseClick(findChild(field, "afterIcon"));
            tryCompare(field.calendarPopup, "opened", true);
        }

        function test_saveWithoutPickKeepsDate() {
            const field = make({ currentDate: new Date(2024, 2, 5) });
            type(field, "99");
            verify(field.isError);
            openCalendar(field);
            mouseClick(findChild(field.calendarPopup.contentItem, "saveButton"));
            tryCompare(field.calendarPopup, "visible", false);
            compare(field.events, ["picked 05.03.2024 00:00:00"]);
            compare(field.text, "05.03.2024");
            verify(!field.isError);
        }

        function test_pickedDaySaved() {
            const field = make({ currentDate: new Date(2024, 2, 5) });
            openCalendar(field);
            const calendar = calendarOf(field);
            mouseClick(dayCell(calendar, 2024, 2, 14));
            verify(field.calendarPopup.visible, "a day alone does not close the calendar");
            compare(field.events, []);
            mouseClick(findChild(field.calendarPopup.contentItem, "saveButton"));
            tryCompare(field.calendarPopup, "visible", false);
            compare(field.events, ["picked 14.03.2024 00:00:00"]);
            compare(field.currentDate, new Date(2024, 2, 14));
            compare(field.text, "14.03.2024");
        }

        function test_calendarNotClosedByEscapeOrPress() {
            const field = make();
            openCalendar(field);
            keyClick(Qt.Key_Escape);
            mouseClick(field.calendarPopup.contentItem, 5, 400);
            verify(field.calendarPopup.visible);
            field.calendarPopup.close();
            tryCompare(field.calendarPopup, "visible", false);
        }
    }
}
