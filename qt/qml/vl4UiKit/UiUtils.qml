pragma Singleton
import QtQuick
import vl4UiKit

// Small helpers shared by the kit and the application's views: money text, status dialogs,
// names and plurals, a stable colour for a name, a JSON highlighter for rich-text labels, and a
// drop-down's list placed at its current entry.
QtObject {
    id: root

    readonly property Component dialogComponent: Qt.createComponent("qrc:/qt/qml/vl4UiKit/StatusDialog.qml")

    readonly property var monthNames: [
        qsTr("Январь"), qsTr("Февраль"), qsTr("Март"), qsTr("Апрель"), qsTr("Май"), qsTr("Июнь"),
        qsTr("Июль"), qsTr("Август"), qsTr("Сентябрь"), qsTr("Октябрь"), qsTr("Ноябрь"), qsTr("Декабрь")
    ]

    readonly property int highlightLimit: 4096

    function formatMoney(money) {
        return MoneyFormatter.formatMoney(money)
    }

    // The width of a column of captions beside their values: the layout's own width, wider where a
    // caption needs it to stand on one line, up to half the row, and never narrower than the widest
    // word of the captions, so that a caption breaks only between its words.
    function captionColumnWidth(base, rowWidth, widestCaption, widestWord) {
        return Math.min(Math.max(base, widestCaption), Math.max(rowWidth / 2, widestWord))
    }

    // The width of the text's widest word at the font of the metrics given.
    function widestWord(text, metrics) {
        let widest = 0
        // Read here so that a binding over this measure follows the font.
        if (!metrics.font)
            return widest
        for (const word of String(text).split(/\s+/))
            widest = Math.max(widest, metrics.advanceWidth(word))
        return widest
    }

    // A drop-down of up to this many rows lays them all out at once.
    readonly property int wholeListRows: 100

    // How far past its visible part a drop-down's list lays its rows out: all of them in a list of
    // tens of rows. A list takes the length it scrolls from the rows it has laid out and, for the
    // others, from their average height; rows that wrap differ in height, and that guess let the
    // list stop short of its last entry, or move its end while a finger drags it. Longer lists lay
    // out the rows in view, as lists do.
    function rowsMargin(count) {
        // Farther than the rows of any drop-down reach.
        const everyRow = 1e6
        return count <= wholeListRows ? everyRow : 0
    }

    // Places an opened drop-down's list at its current entry, at the list's top or as far as the
    // list scrolls, once its rows stand at their own heights. The control places the list as it
    // opens, from the rows laid out at the look of the last opening and, for rows not made yet, as
    // tall as those: a row that wraps, or that grew with a font saved since, then pushes the entry
    // below the list's bottom or cuts it there. Each placing makes the rows it brings into view, which
    // may move the entry again.
    function showCurrentEntry(list, index) {
        if (!list || index < 0 || index >= list.count)
            return
        for (let pass = 0; pass < 4; ++pass) {
            list.forceLayout()
            const before = list.contentY
            list.positionViewAtIndex(index, ListView.Beginning)
            list.forceLayout()
            if (Math.abs(list.contentY - before) < 0.5)
                return
        }
    }

    function calculatePercentage(number, part) {
        if (number === 0)
            return 0.0
        return part / number * 100.0
    }

    function capitalize(string) {
        const text = String(string)
        return text.charAt(0).toUpperCase() + text.slice(1)
    }

    function colorByText(text) {
        const colors = ["#009CF3", "#F36E0E", "#64CC64"]
        const str = String(text)
        let sum = 0
        for (let i = 0; i < str.length; ++i)
            sum += str.charCodeAt(i)
        return colors[sum % 3]
    }

    function getFullname(lastname, firstname) {
        if (lastname && firstname)
            return lastname + " " + firstname.charAt(0) + "."
        if (lastname)
            return lastname
        if (firstname)
            return firstname
        return qsTr("Гость")
    }

    function getMonthName(index) {
        return monthNames[index]
    }

    function pluralDays(count) {
        const a = Math.abs(count)
        const r10 = a % 10
        const r100 = a % 100
        if (r100 >= 11 && r100 <= 14)
            return qsTr("дней")
        if (r10 === 1)
            return qsTr("день")
        if (r10 >= 2 && r10 <= 4)
            return qsTr("дня")
        return qsTr("дней")
    }

    function signByUsername(firstname, lastname) {
        if (!firstname)
            return lastname ? lastname : ""
        if (!lastname)
            return firstname
        return firstname.charAt(0).toUpperCase() + lastname.charAt(0).toUpperCase()
    }

    function escapeHtml(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    // The result is shown as rich text, so the text is escaped before it gets its colours;
    // a text past the limit comes back cut and escaped, without colours.
    function syntaxHighlight(json, isDarkTheme = true) {
        let text = typeof json === "string" ? json : JSON.stringify(json, undefined, 2)
        if (text === undefined)
            text = String(json)
        if (text.length > highlightLimit)
            return escapeHtml(text.substring(0, highlightLimit))
        const styles = isDarkTheme
            ? { number: "color:#b5cea8", key: "color:#9cdcfe", string: "color:#ce9178", boolean: "color:#368cd6", null: "null" }
            : { number: "color:#09869e", key: "color:#0499d4", string: "color:#d38c15", boolean: "color:#0000ff", null: "null" }
        const token = /("(\\u[a-zA-Z0-9]{4}|\\[^u]|[^\\"])*"(\s*:)?|\b(true|false|null)\b|-?\d+(?:\.\d*)?(?:[eE][+\-]?\d+)?)/g
        return escapeHtml(text).replace(token, function (match) {
            let cls = "number"
            if (/^"/.test(match))
                cls = /:$/.test(match) ? "key" : "string"
            else if (/true|false/.test(match))
                cls = "boolean"
            else if (/null/.test(match))
                cls = "null"
            return "<span style=\"" + styles[cls] + "\">" + match + "</span>"
        })
    }

    function withAlpha(color, alpha) {
        const c = Qt.tint(color, "#00000000")
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    // The completion of a flow: the item is usable again whatever the answer, and a failure is shown.
    function callback(item) {
        return function (err, body) {
            item.enabled = true
            if (err)
                root.showErrorDialog(item, err, body)
        }
    }

    function openStatusDialog(parent, properties, acceptCb, rejectCb) {
        const dialog = dialogComponent.createObject(parent, properties)
        dialog.accepted.connect(acceptCb ? acceptCb : function () {})
        dialog.rejected.connect(rejectCb ? rejectCb : function () {})
        dialog.accepted.connect(function () { dialog.destroy() })
        dialog.rejected.connect(function () { dialog.destroy() })
        dialog.open()
        return dialog
    }

    function showDialog(parent, params, acceptCb, rejectCb) {
        params.backgroundItem = parent
        openStatusDialog(parent, params, acceptCb, rejectCb)
    }

    function showErrorDialog(parent, title, message) {
        openStatusDialog(parent, {
            text: title,
            body: message ? message : "",
            visibleCancel: false,
            backgroundItem: parent,
            isError: true
        })
    }

    function showSuccessDialog(parent, title, message, cb) {
        openStatusDialog(parent, {
            text: title,
            body: message ? message : "",
            visibleCancel: false,
            backgroundItem: parent,
            isError: false
        }, cb)
    }
}
