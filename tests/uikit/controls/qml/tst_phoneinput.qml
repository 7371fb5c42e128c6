import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4UiKit

Item {
    id: scene
    width: 375
    height: 812

    readonly property var countries: [
        { "country": "Россия", "code": "+7", "flag": "ru.svg" },
        { "country": "Армения", "code": "+374", "flag": "am.svg" },
        { "country": "Беларусь", "code": "+375", "flag": "by.svg" },
        { "country": "Казахстан", "code": "+7", "flag": "kz.svg" },
        { "country": "Литва", "code": "+370", "flag": "lt.svg" }
    ]
    readonly property string flags: "qrc:/vl4uikit/icons/flags/"

    Component {
        id: phoneComponent
        VLPhoneInput {
            width: 300
        }
    }

    TestCase {
        name: "PhoneInput"
        when: windowShown

        function make(model) {
            const phone = createTemporaryObject(phoneComponent, scene, { "model": model === undefined ? scene.countries : model });
            verify(phone);
            return phone;
        }

        function typeKeys(phone, keys) {
            phone.textField.forceActiveFocus();
            phone.textField.cursorPosition = phone.text.length;
            for (const key of keys) {
                if (key === "\b")
                    keyClick(Qt.Key_Backspace);
                else
                    keyClick(key);
            }
        }

        function clearIcon(phone) {
            mouseClick(findChild(phone, "afterSlot"), 5, 5);
        }

        function chooseCountry(phone, index) {
            mouseClick(findChild(phone, "flagArea"));
            const list = findChild(phone, "countryList");
            tryCompare(list, "opened", true);
            const view = findChild(phone, "countryView");
            view.positionViewAtIndex(index, ListView.Beginning);
            const row = findChild(view, "country" + index);
            verify(row);
            mouseClick(row);
            tryCompare(list, "visible", false);
        }

        function highlightedRow(phone) {
            const view = findChild(phone, "countryView");
            for (let i = 0; i < scene.countries.length; ++i) {
                view.positionViewAtIndex(i, ListView.Contain);
                const row = findChild(view, "country" + i);
                if (row && Qt.colorEqual(row.background.color, Theme.colorBrand))
                    return i;
            }
            return -1;
        }

        function test_startsWithPlusSeven() {
            const phone = make();
            compare(phone.text, "+7");
            compare(phone.currentFlag, scene.flags + "ru.svg");
            compare(phone.headerText, "Телефон");
            compare(phone.afterIcon, "qrc:/vl4uikit/icons/exit-white.svg");
        }

        function test_assigned_data() {
            return [
                { tag: "8 prefix", text: "89123456789", result: "+7(912)345-67-89", flag: "ru.svg", valid: true },
                { tag: "7 prefix", text: "79123456789", result: "+7(912)345-67-89", flag: "ru.svg", valid: true },
                { tag: "written with blanks", text: "8 (912) 345-67-89", result: "+7(912)345-67-89", flag: "ru.svg", valid: true },
                { tag: "pasted 19 characters keeps the last digit", text: "+7 (912) 345 67 89", result: "+7(912)345-67-89", flag: "ru.svg", valid: true },
                { tag: "belarus", text: "+375291234567", result: "+375(29)123-45-67", flag: "by.svg", valid: true },
                { tag: "armenia", text: "+374123456789", result: "+374(12)345-67-89", flag: "am.svg", valid: true },
                { tag: "armenia short", text: "+37412345678", result: "+374(12)345-67-8", flag: "am.svg", valid: true },
                { tag: "too many digits", text: "+791234567890123", result: "+7(912)345-67-89", flag: "ru.svg", valid: true },
                { tag: "letters dropped", text: "+7abc912", result: "+7(912", flag: "ru.svg", valid: false },
                { tag: "incomplete", text: "+7912345678", result: "+7(912)345-67-8", flag: "ru.svg", valid: false }
            ];
        }

        function test_assigned(data) {
            const phone = make();
            phone.text = data.text;
            compare(phone.text, data.result);
            compare(phone.currentFlag, scene.flags + data.flag);
            compare(phone.isValid(), data.valid);
        }

        function test_typed_data() {
            return [
                { tag: "national number after +7", clear: false, keys: "9123456789", result: "+7(912)345-67-89" },
                { tag: "digit past a full number dropped", clear: false, keys: "91234567890", result: "+7(912)345-67-89" },
                { tag: "8 after clearing", clear: true, keys: "8", result: "+7" },
                { tag: "9 after clearing", clear: true, keys: "9", result: "+7(9" },
                { tag: "other country code", clear: true, keys: "1234567890", result: "+1(234)567-89-0" },
                { tag: "370 keeps position", clear: true, keys: "370", result: "+370" },
                { tag: "backspaces never leave a separator", clear: false, keys: "9123456789\b", result: "+7(912)345-67-8" },
                { tag: "two backspaces", clear: false, keys: "9123456789\b\b", result: "+7(912)345-67" },
                { tag: "four backspaces", clear: false, keys: "9123456789\b\b\b\b", result: "+7(912)345" }
            ];
        }

        function test_typed(data) {
            const phone = make();
            if (data.clear) {
                clearIcon(phone);
                compare(phone.text, "+");
            }
            typeKeys(phone, data.keys);
            compare(phone.text, data.result);
            compare(phone.textField.cursorPosition, phone.text.length);
        }

        function test_deletingInside_data() {
            return [
                { tag: "a separator", position: 7, result: "+7(912)345-67-89" },
                { tag: "the plus", position: 1, result: "+7(912)345-67-89" },
                { tag: "the seven", position: 2, result: "+7(912)345-67-89" },
                { tag: "the first nine", position: 4, result: "+7(123)456-78-9" }
            ];
        }

        function test_deletingInside(data) {
            const phone = make();
            phone.text = "+79123456789";
            phone.textField.forceActiveFocus();
            phone.textField.cursorPosition = data.position;
            keyClick(Qt.Key_Backspace);
            compare(phone.text, data.result);
            compare(phone.textField.cursorPosition, phone.text.length);
        }

        function test_leavingBelarusBackToDefault() {
            const phone = make();
            phone.text = "+375";
            compare(phone.currentFlag, scene.flags + "by.svg");
            typeKeys(phone, "\b\b");
            compare(phone.text, "+3");
            compare(phone.currentFlag, scene.flags + "ru.svg");
            compare(highlightedRow(phone), 0);
        }

        function test_clearIconReturnsToDefaultCountry() {
            const phone = make();
            phone.text = "+375291234567";
            clearIcon(phone);
            compare(phone.text, "+");
            compare(phone.currentFlag, scene.flags + "ru.svg");
            compare(highlightedRow(phone), 0);
        }

        function test_choosingCountry_data() {
            return [
                { tag: "belarus", index: 2, text: "+375", flag: "by.svg", typed: "2", after: "+375(2" },
                { tag: "second +7 country", index: 3, text: "+7", flag: "kz.svg", typed: "9", after: "+7(9" },
                { tag: "lithuania", index: 4, text: "+370", flag: "lt.svg", typed: "6", after: "+370(6" }
            ];
        }

        function test_choosingCountry(data) {
            const phone = make();
            chooseCountry(phone, data.index);
            compare(phone.text, data.text);
            compare(phone.currentFlag, scene.flags + data.flag);
            compare(highlightedRow(phone), data.index);
            typeKeys(phone, data.typed);
            compare(phone.text, data.after);
        }

        function test_completionOnlyForTheDefaultCountry() {
            const phone = make();
            chooseCountry(phone, 3);
            clearIcon(phone);
            typeKeys(phone, "9");
            compare(phone.text, "+9");
            compare(phone.currentFlag, scene.flags + "kz.svg");
        }

        // The point's configuration lists its countries in its own order.
        function test_rolesFoundByCode() {
            const phone = make([scene.countries[2], scene.countries[4], scene.countries[0]]);
            phone.text = "+375291234567";
            compare(phone.currentFlag, scene.flags + "by.svg");
            phone.text = "9123456789";
            compare(phone.text, "+7(912)345-67-89");
            compare(phone.currentFlag, scene.flags + "ru.svg");
            phone.text = "+374123";
            compare(phone.text, "+374(12)3", "no Armenian entry: formatted, flag left as it is");
            compare(phone.currentFlag, scene.flags + "ru.svg");
        }

        function test_emptyModel() {
            const phone = make([]);
            clearIcon(phone);
            typeKeys(phone, "9");
            compare(phone.text, "+9");
            phone.text = "+375291234567";
            compare(phone.text, "+375(29)123-45-67");
            compare(phone.currentFlag, scene.flags + "ru.svg");
        }

        function test_clearPhone() {
            const phone = make();
            phone.text = "+375291234567";
            compare(phone.clearPhone(), "+375291234567");
            phone.text = "+79123456789";
            compare(phone.clearPhone(), "+79123456789");
        }
    }
}
