pragma Singleton
import QtQuick

// Small stateless helpers of the application's views: the badges of a marked item's code checks,
// the sign of a menu tile without a picture, keeping a chip in view, and date and time texts.
QtObject {
    readonly property var monthNamesGenitive: [
        qsTr("января"), qsTr("февраля"), qsTr("марта"), qsTr("апреля"), qsTr("мая"), qsTr("июня"),
        qsTr("июля"), qsTr("августа"), qsTr("сентября"), qsTr("октября"), qsTr("ноября"), qsTr("декабря")
    ]

    // Words a tile sign skips: prepositions and conjunctions, and stray punctuation left as words.
    readonly property var signSkippedWords: ["С", "И", "НА", "В", "ПО", "ДЛЯ", "ИЗ", "БЕЗ", "\"", "'", "*", "-", ".", "+"]

    // The stored results of an item's code checks as badge records {label, status, oism}. The
    // online checks come first; the ЛМ ЧЗ check matters only when the online one failed, and the
    // register's own check only for a code that was admitted.
    function chzCheckBadges(rrStatus, tspiotStatus, lmchzStatus, oismStatus) {
        // A new item holds "pending" everywhere until it is known which check answers.
        if (rrStatus === "pending" || tspiotStatus === "pending"
                || lmchzStatus === "pending" || oismStatus === "pending")
            return [{ label: "", status: "pending", oism: false }]

        // Both online fields set: a keg item, or a failed fallback that wrote every field.
        if (rrStatus && tspiotStatus)
            return [{ label: "", status: rrStatus === tspiotStatus ? rrStatus : "error", oism: false }]

        const onlineLabel = rrStatus ? "РР: " : "ТС ПИоТ: "
        const onlineStatus = rrStatus ? rrStatus : tspiotStatus
        if (!onlineStatus)
            return []

        const badges = [{ label: onlineLabel, status: onlineStatus, oism: false }]
        let admitted = onlineStatus === "success"
        if (onlineStatus === "error" && lmchzStatus && lmchzStatus !== "cancel") {
            badges.push({ label: "ЛМ ЧЗ: ", status: lmchzStatus, oism: false })
            admitted = lmchzStatus === "success"
        }
        if (admitted && oismStatus)
            badges.push({ label: "ОИСМ: ", status: oismStatus, oism: true })
        return badges
    }

    // A percentage of a total in kopecks, rounded down; the division comes first.
    function discountСalculation(total, discount) {
        return Math.floor(total / 100 * discount)
    }

    // Scrolls a horizontal strip just enough to show the item; itemOffsetX is where the item's
    // parent sits within the strip's content.
    function ensureItemVisible(flickable, item, itemOffsetX) {
        if (!flickable || !item)
            return
        const left = item.x + itemOffsetX
        const right = left + item.width
        if (left < flickable.contentX)
            flickable.contentX = left
        else if (right > flickable.contentX + flickable.width)
            flickable.contentX = right - flickable.width
    }

    function twoDigits(value) {
        return value < 10 ? "0" + value : String(value)
    }

    function formatDateFromTimestamp(timestamp, shortYear = false, monthName = false) {
        const date = new Date(timestamp)
        const fullYear = String(date.getFullYear())
        const year = shortYear ? fullYear.slice(-2) : fullYear
        const day = twoDigits(date.getDate())
        if (monthName)
            return day + " " + monthNamesGenitive[date.getMonth()] + " " + year
        return day + "." + twoDigits(date.getMonth() + 1) + "." + year
    }

    function formatTimeFromTimestamp(timestamp, use12Hour = false) {
        const date = new Date(timestamp)
        const hours = date.getHours()
        const minutes = twoDigits(date.getMinutes())
        if (!use12Hour)
            return twoDigits(hours) + ":" + minutes
        const hour12 = hours % 12 === 0 ? 12 : hours % 12
        return hour12 + ":" + minutes + " " + (hours >= 12 ? "PM" : "AM")
    }

    // The one- or two-letter sign drawn on a menu tile in place of a missing picture.
    function signMenu(dishName) {
        const name = String(dishName).replace(/["'*+\-()«».]/, "")
        const words = name.toUpperCase().split(/\s+/).filter(function (word) {
            return word.length > 0 && signSkippedWords.indexOf(word) < 0
        })
        if (words.length === 0)
            return ""
        if (words.length === 1)
            return words[0].substring(0, 2)
        return words[0].charAt(0) + words[words.length - 1].charAt(0)
    }
}
