import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import "settle.js" as Settle

TestCase {
    id: testCase
    name: "Notifications"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Item {
        id: page
        anchors.fill: parent
    }

    Component {
        id: viewComponent
        NotifyView {}
    }

    Component {
        id: popupComponent
        NotifyPopup {
            x: 10
            y: 10
        }
    }

    property double clockMs: new Date(2024, 2, 5, 12, 0, 0).getTime()

    function at(minutes, seconds) {
        return new Date(2024, 2, 5, 12, minutes, seconds || 0).getTime()
    }

    function makeView(properties) {
        const view = createTemporaryObject(viewComponent, page, properties || {})
        view.clock = function () { return new Date(testCase.clockMs) }
        return view
    }

    function cards(view) {
        const found = []
        for (let i = 0; i < view.contentItem.children.length; ++i) {
            const child = view.contentItem.children[i]
            if (child.hasOwnProperty("removeRow"))
                found.push(child)
        }
        return found
    }

    function cardAt(view, row) {
        for (const card of cards(view)) {
            if (card.index === row && !card.removing)
                return card
        }
        return null
    }

    function test_rowsAndKinds() {
        const view = makeView()
        clockMs = at(0)
        view.addNotify(0, "Связь восстановлена")
        clockMs = at(1)
        view.addNotify(1, "Нет связи")
        view.addNotify(2, "Обновление")
        view.addNotify(3, "Смена закрывается")
        compare(view.count, 4)
        const types = []
        for (let i = 0; i < 4; ++i)
            types.push(view.model.get(i).type)
        compare(types, ["access", "error", "information", "attention"])
        compare(view.model.get(0).date, "12:00")
        compare(view.model.get(3).text, "Смена закрывается", "new rows go to the bottom")
        compare(view.stringByType(7), undefined)
    }

    function test_purgeByAge() {
        const view = makeView({ isShowAllNotifications: true })
        clockMs = at(0)
        view.addNotify(1, "старое")
        clockMs = at(6)
        view.addNotify(2, "пять минут")
        clockMs = at(10)
        view.addNotify(0, "ровно десять минут спустя")
        compare(view.count, 3, "a row exactly ten minutes old stays")
        clockMs = at(11)
        view.addNotify(3, "новое")
        compare(view.count, 3)
        compare(view.model.get(0).text, "пять минут")
        compare(view.model.get(2).text, "новое")
    }

    // Messages come from outside: markup shows as typed.
    function test_messageIsPlainText() {
        const view = makeView({ isShowAllNotifications: true })
        view.addNotify(1, "<b>Иван</b><img src='http://127.0.0.1:1/x.png'>")
        Settle.settle(testCase, view)
        const card = cardAt(view, 0)
        const message = findChild(card, "notify.message")
        compare(message.textFormat, Text.PlainText)
        compare(message.text, "<b>Иван</b><img src='http://127.0.0.1:1/x.png'>")
    }

    function test_feedCardLeavesAfterItsTime() {
        const view = makeView()
        view.addNotify(2, "Пять секунд")
        tryVerify(function () { return cardAt(view, 0) !== null })
        const timer = findChild(cardAt(view, 0), "notify.life_timer")
        verify(timer.running)
        compare(timer.interval, 5000)
        timer.triggered()
        compare(view.model.count, 0)
        tryCompare(view, "count", 0)
    }

    function test_fullListHasNoTimerSwipeOrClose() {
        const view = makeView({ isShowAllNotifications: true })
        view.addNotify(2, "Остаётся")
        tryVerify(function () { return cardAt(view, 0) !== null })
        const card = cardAt(view, 0)
        verify(!findChild(card, "notify.life_timer").running)
        verify(!findChild(card, "notify.close_button").visible)
        verify(!findChild(card, "notify.drag_area").enabled)
    }

    function test_closeButtonOnceOnly() {
        const view = makeView()
        view.addNotify(1, "первое")
        view.addNotify(1, "второе")
        tryVerify(function () { return cardAt(view, 1) !== null })
        Settle.settle(testCase, view)
        const card = cardAt(view, 0)
        const close = findChild(card, "notify.close_button")
        mouseClick(close)
        compare(view.model.count, 1)
        // a second click while the card fades out removes nothing more
        card.removeRow()
        compare(view.model.count, 1)
        compare(view.model.get(0).text, "второе")
    }

    function test_swipe_data() {
        return [
            { tag: "past half removes", fraction: 0.6, removed: true },
            { tag: "under half slides back", fraction: 0.4, removed: false },
            { tag: "to the left past half", fraction: -0.6, removed: true }
        ]
    }

    function test_swipe(data) {
        const view = makeView()
        view.addNotify(2, "Смахни меня")
        tryVerify(function () { return cardAt(view, 0) !== null })
        Settle.settle(testCase, view)
        const card = cardAt(view, 0)
        // positions in the page, which stays put while the card follows the finger
        const start = card.mapToItem(page, card.width / 2, card.height / 2)
        mousePress(page, start.x, start.y)
        for (let step = 1; step <= 10; ++step)
            mouseMove(page, start.x + card.width * data.fraction * step / 10, start.y)
        mouseRelease(page, start.x + card.width * data.fraction, start.y)
        if (data.removed) {
            compare(view.model.count, 0)
        } else {
            compare(view.model.count, 1)
            tryCompare(card, "x", 0)
        }
    }

    function test_heightFollowsContentUpToParent() {
        const view = makeView({ isShowAllNotifications: true })
        view.addNotify(2, "одна")
        Settle.settle(testCase, view)
        compare(view.height, view.contentHeight)
        for (let i = 0; i < 20; ++i)
            view.addNotify(2, "ещё одна карточка " + i)
        tryCompare(view, "height", page.height)
    }

    function test_multiLineMessageMakesCardTaller() {
        const view = makeView({ isShowAllNotifications: true })
        view.addNotify(2, "коротко")
        view.addNotify(2, "Очень длинное сообщение о том, что случилось на кассе, в несколько строк, "
                          + "чтобы карточка выросла по высоте")
        tryVerify(function () { return cardAt(view, 1) !== null })
        verify(cardAt(view, 1).height > cardAt(view, 0).height)
    }

    function test_popupCounter() {
        const popup = createTemporaryObject(popupComponent, page)
        popup.clock = function () { return new Date(testCase.clockMs) }
        popup.addNotify(1, "первое")
        popup.addNotify(2, "второе")
        compare(popup.notificationsCount, 2)
        popup.open()
        tryCompare(popup, "opened", true)
        compare(popup.notificationsCount, 0)
        popup.addNotify(3, "третье")
        compare(popup.notificationsCount, 1)
        const view = popup.contentItem.children[0]
        compare(view.isShowAllNotifications, true)
        compare(view.model.get(0).text, "третье", "newest on top")
        compare(view.model.get(2).text, "первое")
        compare(view.model.get(0).timestamp, undefined)
        keyClick(Qt.Key_Escape)
        verify(popup.opened, "Escape does not close it")
        mouseClick(page, page.width - 3, page.height - 3)
        tryCompare(popup, "visible", false)
    }
}
