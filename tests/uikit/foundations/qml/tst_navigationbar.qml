import QtQuick
import QtTest
import vl4UiKit

TestCase {
    id: testCase
    name: "VLNavigationBar"
    when: windowShown
    visible: true
    width: 375
    height: 812

    function cleanup() {
        Theme.isEnabledEffects = false
    }

    function entries(count) {
        const all = [
            { icon: "qrc:/vl4uikit/icons/calendar-gray.svg", title: "Заказы" },
            { icon: "qrc:/vl4uikit/icons/globe-gray.svg", title: "Смена" },
            { icon: "qrc:/vl4uikit/icons/delete-white.svg", title: "Настройки" },
            { icon: "qrc:/vl4uikit/icons/arrow-up-gray.svg", title: "Поддержка" }
        ]
        return all.slice(0, count)
    }

    Component {
        id: barComponent
        Item {
            property alias bar: bar
            property var taps: []
            width: 343
            height: 60
            VLNavigationBar {
                id: bar
                firstname: "Анна"
                lastname: "Петрова"
                onNavigationClicked: n => parent.taps.push(n)
            }
        }
    }

    function make(count, avatar) {
        const host = createTemporaryObject(barComponent, testCase, { y: 100 })
        host.bar.avatar = avatar || ""
        host.bar.model = entries(count)
        const list = findChild(host.bar, "vlnavigationbar.entries")
        tryCompare(list, "count", count)
        if (count > 0)
            tryVerify(() => entry(host.bar, count - 1) !== null)
        return host
    }

    function entry(bar, i) {
        return findChild(bar, "vlnavigationbar.entry_" + i)
    }

    function profile(bar) {
        return findChild(bar, "vlnavigationbar.profile")
    }

    function highlighted(bar, count) {
        const marked = []
        for (let i = 0; i < count; ++i) {
            if (entry(bar, i).color === Theme.colorBackgroundPrimary)
                marked.push(i)
        }
        if (profile(bar).color === Theme.colorBackgroundPrimary)
            marked.push("profile")
        return marked
    }

    function test_profileSelectedFirst() {
        const bar = make(3).bar
        compare(bar.currentIndex, 0)
        compare(highlighted(bar, 3), ["profile"])
        compare(findChild(bar, "vlnavigationbar.profile_caption").color, Theme.colorBrand)
        compare(findChild(entry(bar, 0), "vlnavigationbar.caption").color, Theme.colorTextSecondary)
    }

    function test_tapsAndHighlight() {
        const host = make(3)
        const bar = host.bar
        bar.currentIndex = 1
        compare(highlighted(bar, 3), ["profile"], "set from outside while the profile is selected")
        mouseClick(entry(bar, 0))
        compare(host.taps, [0])
        compare(highlighted(bar, 3), [0])
        compare(findChild(entry(bar, 0), "vlnavigationbar.caption").color, Theme.colorBrand)
        compare(findChild(bar, "vlnavigationbar.profile_caption").color, Theme.colorTextSecondary)
        bar.currentIndex = 2
        compare(highlighted(bar, 3), [2])
        mouseClick(profile(bar))
        compare(host.taps, [0, 3])
        compare(bar.currentIndex, -1)
        compare(highlighted(bar, 3), ["profile"])
    }

    function test_profileReportedAsThree_data() {
        return [{ tag: "two entries", count: 2 }, { tag: "three entries", count: 3 }, { tag: "four entries", count: 4 }]
    }

    function test_profileReportedAsThree(data) {
        const host = make(data.count)
        mouseClick(entry(host.bar, data.count - 1))
        mouseClick(profile(host.bar))
        compare(host.taps, [data.count - 1, 3])
    }

    function test_cellWidths_data() {
        return [
            { tag: "none", count: 0 },
            { tag: "three", count: 3 }
        ]
    }

    function test_cellWidths(data) {
        const bar = make(data.count).bar
        const list = findChild(bar, "vlnavigationbar.entries")
        const cell = list.width / (data.count + 1) - list.spacing + 1
        compare(profile(bar).width, cell)
        compare(profile(bar).x + profile(bar).width, bar.width - 8)
        if (data.count === 3) {
            compare(entry(bar, 0).width, cell)
            // The profile cell starts where the third entry ends.
            compare(profile(bar).x, list.x + entry(bar, 2).x + entry(bar, 2).width)
        }
        verify(!list.interactive)
    }

    function test_avatar() {
        const initials = make(2).bar
        const face = findChild(initials, "vlnavigationbar.initials")
        verify(face)
        compare(face.width, 24)
        verify(!findChild(initials, "vlnavigationbar.photo"))

        const photo = make(2, "qrc:/vl4uikit/icons/calendar-gray.svg").bar
        const image = findChild(photo, "vlnavigationbar.photo")
        verify(image)
        verify(!findChild(photo, "vlnavigationbar.initials"))
        verify(!image.layer.enabled, "square without effects")
        Theme.isEnabledEffects = true
        verify(image.layer.enabled, "round through a mask with effects")
        compare(image.layer.effect !== null, true)
    }
}
