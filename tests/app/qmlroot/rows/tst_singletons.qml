import QtQuick
import QtTest
import vl4UiKit
import vl4App

Item {
    id: scene
    width: 375
    height: 812

    Flickable {
        id: strip
        width: 100
        height: 40
        contentWidth: 1000
        contentHeight: 40

        Item { id: chip; width: 60; height: 40 }
    }

    TestCase {
        name: "Singletons"

        function badgeText(badges) {
            return badges.map(b => b.label + b.status + (b.oism ? "!" : "")).join("|")
        }

        function test_chzCheckBadges_data() {
            return [
                { tag: "nothing asked", args: ["", "", "", ""], badges: "" },
                { tag: "ЛМ ЧЗ and register alone are not shown", args: ["", "", "success", "success"], badges: "" },
                { tag: "pending anywhere wins", args: ["success", "pending", "", ""], badges: "pending" },
                { tag: "pending in the register field", args: ["", "", "", "pending"], badges: "pending" },
                { tag: "both online agree: one badge, no register", args: ["success", "success", "", "success"], badges: "success" },
                { tag: "both online differ", args: ["success", "blocked", "", ""], badges: "error" },
                { tag: "РР admitted, then register", args: ["success", "", "", "success"], badges: "РР: success|ОИСМ: success!" },
                { tag: "ТС ПИоТ failed, ЛМ ЧЗ cancelled", args: ["", "error", "cancel", "success"], badges: "ТС ПИоТ: error" },
                { tag: "ТС ПИоТ failed, ЛМ ЧЗ admitted", args: ["", "error", "success", "blocked"], badges: "ТС ПИоТ: error|ЛМ ЧЗ: success|ОИСМ: blocked!" },
                { tag: "ЛМ ЧЗ refuses: no register badge", args: ["error", "", "blocked", "success"], badges: "РР: error|ЛМ ЧЗ: blocked" },
                { tag: "ЛМ ЧЗ only after an online error", args: ["blocked", "", "success", "success"], badges: "РР: blocked" }
            ]
        }

        function test_chzCheckBadges(data) {
            compare(badgeText(Utils.chzCheckBadges(data.args[0], data.args[1], data.args[2], data.args[3])), data.badges)
        }

        function test_signMenu_data() {
            return [
                { tag: "empty", name: "", sign: "" },
                { tag: "only skipped words", name: "с и", sign: "" },
                { tag: "one letter", name: "ы", sign: "Ы" },
                { tag: "one word", name: "Борщ", sign: "БО" },
                { tag: "first and last word", name: "Суп с грибами", sign: "СГ" },
                { tag: "leading preposition dropped", name: "С сыром", sign: "СЫ" },
                { tag: "only the first quote removed", name: "«Пицца» «Маргарита»", sign: "П«" },
                { tag: "a lone dash is no word", name: "Чай - зелёный", sign: "ЧЗ" }
            ]
        }

        function test_signMenu(data) {
            compare(Utils.signMenu(data.name), data.sign)
        }

        function test_dateAndTime_data() {
            return [
                { tag: "date", ts: new Date(2024, 2, 5, 0, 5).getTime(), text: Utils.formatDateFromTimestamp(new Date(2024, 2, 5).getTime()), want: "05.03.2024" },
                { tag: "short year", ts: 0, text: Utils.formatDateFromTimestamp(new Date(2024, 2, 5).getTime(), true), want: "05.03.24" },
                { tag: "month name", ts: 0, text: Utils.formatDateFromTimestamp(new Date(2024, 11, 31).getTime(), false, true), want: "31 декабря 2024" },
                { tag: "midnight 24h", ts: 0, text: Utils.formatTimeFromTimestamp(new Date(2024, 2, 5, 0, 5).getTime()), want: "00:05" },
                { tag: "midnight 12h", ts: 0, text: Utils.formatTimeFromTimestamp(new Date(2024, 2, 5, 0, 5).getTime(), true), want: "12:05 AM" },
                { tag: "noon 12h", ts: 0, text: Utils.formatTimeFromTimestamp(new Date(2024, 2, 5, 12, 30).getTime(), true), want: "12:30 PM" },
                { tag: "morning 12h unpadded", ts: 0, text: Utils.formatTimeFromTimestamp(new Date(2024, 2, 5, 9, 5).getTime(), true), want: "9:05 AM" }
            ]
        }

        function test_dateAndTime(data) {
            compare(data.text, data.want)
        }

        function test_discountDividesFirst() {
            compare(Utils.discountСalculation(57, 100), 56)
            compare(Utils.discountСalculation(130000, 10), 13000)
        }

        function test_ensureItemVisible_data() {
            return [
                { tag: "already visible", contentX: 0, chipX: 20, offset: 0, want: 0 },
                { tag: "left of the view", contentX: 300, chipX: 100, offset: 50, want: 150 },
                { tag: "right of the view", contentX: 0, chipX: 200, offset: 0, want: 160 },
                { tag: "wider than the view aligns left", contentX: 0, chipX: 500, offset: 0, want: 460 }
            ]
        }

        function test_ensureItemVisible(data) {
            strip.contentX = data.contentX
            chip.x = data.chipX
            Utils.ensureItemVisible(strip, chip, data.offset)
            compare(strip.contentX, data.want)
            Utils.ensureItemVisible(strip, null, 0)
            compare(strip.contentX, data.want, "no item, no scroll")
        }

        function test_fromJsonReachesTheKit() {
            const before = { dpi: DpiSettings.dpiScale, font: DpiSettings.dFontScale, effects: Theme.isEnabledEffects }
            UiSettings.fromJson({ isDisabledEffects: true, visibleRecipeChanges: false, neonDesign: false,
                                  menuColumnCount: 4, menuRowCount: 2, fontScale: "1.3", dpiScale: "0.7" })
            compare(Theme.isEnabledEffects, false)
            compare(UiSettings.visibleRecipeChanges, false)
            compare(UiSettings.neonDesign, false)
            compare(UiSettings.menuColumnCount, 4)
            compare(UiSettings.menuRowCount, 2)
            compare(DpiSettings.dFontScale, 1.3)
            compare(DpiSettings.dpiScale, 0.7)
            compare(DpiSettings.scaling(100), 70)
            UiSettings.fromJson({ isDisabledEffects: false, visibleRecipeChanges: true, neonDesign: true,
                                  menuColumnCount: 3, menuRowCount: 1, fontScale: "1.0", dpiScale: "1.0" })
            compare(Theme.isEnabledEffects, true)
            compare(DpiSettings.scaling(100), 100)
        }
    }
}
