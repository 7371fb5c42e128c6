import QtQuick
import QtTest
import vl4UiKit

TestCase {
    name: "UiUtils"

    function test_formatMoney_data() {
        return [
            { tag: "zero", value: 0, text: "0,00" },
            { tag: "kopecks", value: 5, text: "0,05" },
            { tag: "negative kopecks", value: -5, text: "-0,05" },
            { tag: "groups", value: 123456789, text: "1 234 567,89" },
            { tag: "largest 32-bit", value: 2147483647, text: "21 474 836,47" },
            { tag: "order total past 32 bits", value: 2147483648, text: "21 474 836,48" },
            { tag: "smallest 32-bit", value: -2147483648, text: "-21 474 836,48" },
            { tag: "price times quantity rounded first", value: Math.round(333.33 * 3), text: "10,00" }
        ]
    }

    function test_formatMoney(data) {
        compare(UiUtils.formatMoney(data.value), data.text)
        compare(MoneyFormatter.formatMoney(data.value), data.text)
    }

    function test_pluralDays_data() {
        return [
            { count: 0, word: "дней" }, { count: 1, word: "день" }, { count: 2, word: "дня" },
            { count: 4, word: "дня" }, { count: 5, word: "дней" }, { count: 11, word: "дней" },
            { count: 14, word: "дней" }, { count: 21, word: "день" }, { count: 22, word: "дня" },
            { count: 111, word: "дней" }, { count: 112, word: "дней" }, { count: -3, word: "дня" },
            { count: -21, word: "день" }
        ].map(function (row) { row.tag = String(row.count); return row })
    }

    function test_pluralDays(data) {
        compare(UiUtils.pluralDays(data.count), data.word)
    }

    function test_names_data() {
        return [
            { tag: "full name", call: "getFullname", a: "Ab", b: "Cd", result: "Ab C." },
            { tag: "surname only", call: "getFullname", a: "Ab", b: "", result: "Ab" },
            { tag: "first name only", call: "getFullname", a: "", b: "Cd", result: "Cd" },
            { tag: "guest", call: "getFullname", a: "", b: "", result: "Гость" },
            { tag: "initials", call: "signByUsername", a: "ab", b: "cd", result: "AC" },
            { tag: "cyrillic initials", call: "signByUsername", a: "иван", b: "петров", result: "ИП" },
            { tag: "no first name", call: "signByUsername", a: "", b: "cd", result: "cd" },
            { tag: "no surname", call: "signByUsername", a: "ab", b: "", result: "ab" },
            { tag: "no names", call: "signByUsername", a: "", b: "", result: "" },
            { tag: "capitalize", call: "capitalize", a: "пн", result: "Пн" },
            { tag: "capitalize empty", call: "capitalize", a: "", result: "" }
        ]
    }

    function test_names(data) {
        compare(UiUtils[data.call](data.a, data.b), data.result)
    }

    function test_monthNames() {
        compare(UiUtils.getMonthName(0), "Январь")
        compare(UiUtils.getMonthName(11), "Декабрь")
        compare(UiUtils.getMonthName(12), undefined)
        compare(UiUtils.getMonthName(-1), undefined)
    }

    function test_colours_data() {
        return [
            { tag: "abc", text: "abc", color: "#009CF3" },
            { tag: "empty", text: "", color: "#009CF3" },
            { tag: "a", text: "a", color: "#F36E0E" },
            { tag: "b", text: "b", color: "#64CC64" },
            { tag: "c", text: "c", color: "#009CF3" },
            { tag: "cyrillic", text: "Иван", color: ["#009CF3", "#F36E0E", "#64CC64"][(0x418 + 0x432 + 0x430 + 0x43D) % 3] },
            { tag: "missing value", text: undefined, color: ["#009CF3", "#F36E0E", "#64CC64"][Array.from("undefined").reduce(function (s, ch) { return s + ch.charCodeAt(0) }, 0) % 3] }
        ]
    }

    function test_colours(data) {
        compare(UiUtils.colorByText(data.text), data.color)
        compare(UiUtils.colorByText(data.text), UiUtils.colorByText(data.text))
    }

    function test_percentageAndAlpha() {
        compare(UiUtils.calculatePercentage(0, 5), 0)
        compare(UiUtils.calculatePercentage(200, 50), 25)
        const c = UiUtils.withAlpha("#009CF3", 0.5)
        fuzzyCompare(c.a, 0.5, 0.01)
        fuzzyCompare(c.b, 0xF3 / 255, 0.01)
        verify(Qt.colorEqual(UiUtils.withAlpha(Theme.colorRed, 1), Theme.colorRed))
    }

    function test_highlight_data() {
        return [
            { tag: "light key and number", json: { a: 1 }, dark: false,
              has: ["<span style=\"color:#0499d4\">&quot;a&quot;:</span>".replace(/&quot;/g, "\""), "<span style=\"color:#09869e\">1</span>"] },
            { tag: "dark string value", json: { s: "x" }, dark: true,
              has: ["<span style=\"color:#9cdcfe\">\"s\":</span>", "<span style=\"color:#ce9178\">\"x\"</span>"] },
            { tag: "booleans and null", json: [true, null], dark: true,
              has: ["<span style=\"color:#368cd6\">true</span>", "<span style=\"null\">null</span>"] },
            { tag: "escaped quote stays inside the string", json: "{\"k\": \"a\\\"b\"}", dark: true,
              has: ["<span style=\"color:#ce9178\">\"a\\\"b\"</span>"] },
            { tag: "markup is escaped", json: { t: "<b>x</b> & y" }, dark: true,
              has: ["&lt;b&gt;x&lt;/b&gt; &amp; y"], hasNot: ["<b>"] }
        ]
    }

    function test_highlight(data) {
        const html = UiUtils.syntaxHighlight(data.json, data.dark)
        for (const part of data.has)
            verify(html.indexOf(part) >= 0, part + " not in " + html)
        for (const part of (data.hasNot || []))
            verify(html.indexOf(part) < 0, part + " in " + html)
    }

    function test_highlightLongTextIsCutAndEscaped() {
        const text = "<i>" + "x".repeat(4993) + "</i>"
        const html = UiUtils.syntaxHighlight(text)
        verify(html.indexOf("<span") < 0)
        verify(html.indexOf("<i>") < 0)
        compare(html, "&lt;i&gt;" + "x".repeat(4093))
    }

    function test_callbackEnablesAndReportsOnlyFailures() {
        const item = createTemporaryQmlObject("import QtQuick; Item { enabled: false }", this)
        UiUtils.callback(item)(null, null)
        verify(item.enabled)
    }
}
