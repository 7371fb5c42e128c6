import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import "settle.js" as Settle

TestCase {
    id: testCase
    name: "Marking"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: badgeComponent
        MarkirovkaBadge {}
    }

    Component {
        id: labelComponent
        MarkirovkaLabel {
            width: 300
        }
    }

    function cleanup() {
        Theme.theme = "dark"
    }

    // The check source's name comes from outside: its markup shows as typed.
    function test_badgeTextIsPlain() {
        const badge = createTemporaryObject(badgeComponent, testCase, { beforeText: "<b>Касса</b>: ", status: "success" })
        const label = findChild(badge, "vlbadge.text")
        compare(label.textFormat, Text.PlainText)
        compare(label.text, "<b>Касса</b>: Разрешено")
    }

    function test_statuses_data() {
        return [
            { tag: "success", status: "success", chz: "Разрешено", oism: "M+", type: "secondary", fill: "colorGreen" },
            { tag: "pending", status: "pending", chz: "Ожидает проверки", oism: "Ожидает проверки", type: "warning", fill: "colorOrange" },
            { tag: "pending_scan", status: "pending_scan", chz: "Ожидает сканирования", oism: "Ожидает сканирования", type: "warning", fill: "colorOrange" },
            { tag: "error", status: "error", chz: "Ошибка", oism: "Ошибка", type: "attention", fill: "colorRed" },
            { tag: "blocked", status: "blocked", chz: "Запрещено", oism: "M-", type: "attention", fill: "colorRed" },
            { tag: "cancel", status: "cancel", chz: "Отменена", oism: "Не проверено", type: "default", fill: "colorBackgroundLight" },
            { tag: "decision", status: "decision", chz: "unknown", oism: "M", type: "warning", fill: "colorOrange" },
            { tag: "other case", status: "Success", chz: "unknown", oism: "unknown", type: "attention", fill: "colorRed" },
            { tag: "empty", status: "", chz: "unknown", oism: "unknown", type: "attention", fill: "colorRed" }
        ]
    }

    function test_statuses(data) {
        const badge = createTemporaryObject(badgeComponent, testCase, { status: data.status, beforeText: "РР: " })
        compare(badge.text, "РР: " + data.chz)
        compare(badge.type, data.type)
        compare(badge.size, "s")
        compare(badge.beforeIcon, "qrc:/vl4uikit/icons/chz-logo-white.svg")
        verify(Qt.colorEqual(badge.color, Theme[data.fill]))
        badge.oism = true
        compare(badge.text, "РР: " + data.oism)
        compare(badge.beforeIcon, "", "no logo for the register's own check")
    }

    function test_logoLoads() {
        const badge = createTemporaryObject(badgeComponent, testCase, { status: "success" })
        Settle.settle(testCase, badge)
        let found = false
        const stack = [badge]
        while (stack.length) {
            const item = stack.pop()
            if (item.hasOwnProperty("status") && item.hasOwnProperty("sourceSize") && String(item.source).endsWith("chz-logo-white.svg")) {
                compare(item.status, Image.Ready)
                found = true
            }
            for (let i = 0; i < item.children.length; ++i)
                stack.push(item.children[i])
        }
        verify(found)
    }

    function test_label_data() {
        return [
            { tag: "separators", code: "0104600439931256\u001D21ABCDEFG\u001D91EE06\u001D92abc", marks: 3, plain: "010460043993125621ABCDEFG91EE0692abc" },
            { tag: "markup characters", code: "01<b>&amp;</b>\u001D21\"x\"", marks: 1, plain: "01<b>&amp;</b>21\"x\"" },
            { tag: "empty", code: "", marks: 0, plain: "" }
        ]
    }

    function test_label(data) {
        const label = createTemporaryObject(labelComponent, testCase, { markcode: data.code })
        compare(label.textFormat, Text.RichText)
        compare(label.text.split("{GS1}").length - 1, data.marks)
        // What is shown: the code's own characters, each separator as "{GS1}"
        const shown = label.text.replace(/<span style='color:#[0-9a-f]+;'>\{GS1\}<\/span>/g, "")
                                .replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&amp;/g, "&")
        compare(shown, data.plain)
        if (data.marks > 0)
            verify(label.text.indexOf("<span style='color:" + String(Theme.colorGreen) + ";'>{GS1}</span>") >= 0)
        verify(label.text.indexOf("<b>") < 0, "no markup of the code reaches the label")
    }

    function test_labelFollowsTheme() {
        const label = createTemporaryObject(labelComponent, testCase, { markcode: "01\u001D21" })
        const dark = String(label.color)
        Theme.theme = "light"
        verify(Qt.colorEqual(label.color, Theme.colorTextPrimary))
        verify(!Qt.colorEqual(label.color, dark))
    }
}
