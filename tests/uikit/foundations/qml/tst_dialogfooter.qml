import QtQuick
import QtTest
import vl4UiKit

TestCase {
    id: testCase
    name: "DialogFooter"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: footerComponent
        Item {
            property alias footer: footer
            width: 400
            height: 300
            DialogFooter { id: footer }
        }
    }

    function make(properties) {
        const host = createTemporaryObject(footerComponent, testCase)
        for (const key in properties)
            host.footer[key] = properties[key]
        return host
    }

    function reject(host) { return findChild(host.footer, "statusdialog.reject_button") }
    function accept(host) { return findChild(host.footer, host.footer.acceptObjectName) }

    function test_placement() {
        const host = make({})
        compare(host.footer.width, 400)
        compare(host.footer.height, 72)
        compare(host.footer.y, 300 - 72)
        compare(host.footer.availableWidth, 352)
        compare(reject(host).x, 24)
        compare(accept(host).x + accept(host).width, 400 - 24)
    }

    function test_widths_data() {
        return [
            { tag: "both short", reject: "Нет", accept: "Да", visibleReject: true, fullWidth: undefined },
            { tag: "long accept takes the rest", reject: "Отмена", accept: "Продолжить", visibleReject: true, fullWidth: undefined },
            { tag: "long accept goes above", reject: "Отмена", accept: "Продолжить с очень длинной подписью кнопки", visibleReject: true, fullWidth: undefined },
            { tag: "long reject goes below", reject: "Отменить все изменения этого заказа полностью", accept: "Да", visibleReject: true, fullWidth: undefined },
            { tag: "lone accept spans", reject: "Нет", accept: "Да", visibleReject: false, fullWidth: undefined },
            { tag: "lone accept keeps natural width", reject: "Нет", accept: "Да", visibleReject: false, fullWidth: false }
        ]
    }

    function test_widths(data) {
        const props = { rejectText: data.reject, acceptText: data.accept, visibleReject: data.visibleReject }
        if (data.fullWidth !== undefined)
            props.fullWidthAccept = data.fullWidth
        const host = make(props)
        const r = reject(host), a = accept(host)
        const avail = host.footer.availableWidth, gap = host.footer.buttonGap
        // Captions that do not fit side by side: accept above reject, each across the bar, the bar
        // grown to hold both.
        if (data.visibleReject && r.contentWidth + gap + a.contentWidth > avail) {
            verify(host.footer.stacked)
            compare([r.width, a.width], [avail, avail])
            compare([r.x, a.x], [24, 24])
            compare(r.y, a.y + a.height + gap)
            verify(host.footer.height >= a.height + gap + r.height + 24)
            verify(!findChild(a, "buttonTextLabel").truncated && !findChild(r, "buttonTextLabel").truncated)
            return
        }
        verify(!host.footer.stacked)
        const rejectWidth = Math.min(r.contentWidth, Math.max(0, (avail - gap) / 2))
        compare(r.width, rejectWidth)
        if (!data.visibleReject && data.fullWidth === undefined)
            compare(a.width, avail)
        else
            compare(a.width, Math.min(a.contentWidth, Math.max(0, avail - (data.visibleReject ? rejectWidth + gap : 0))))
        compare(a.x, 400 - a.width - 24)
    }

    function test_tooNarrow() {
        const host = make({})
        host.width = 40
        compare(host.footer.availableWidth, 0)
        compare(reject(host).width, 0)
        compare(accept(host).width, 0)
    }

    SignalSpy { id: accepted; signalName: "accepted" }
    SignalSpy { id: rejected; signalName: "rejected" }

    function test_signalsAndNames() {
        const host = make({ acceptObjectName: "settings.save" })
        accepted.clear(); rejected.clear()
        accepted.target = host.footer
        rejected.target = host.footer
        verify(findChild(host.footer, "settings.save") !== null)
        verify(reject(host) !== null)
        mouseClick(reject(host))
        compare(rejected.count, 1)
        mouseClick(accept(host))
        compare(accepted.count, 1)
        host.footer.enableAccept = false
        mouseClick(accept(host))
        compare(accepted.count, 1)
        verify(!accept(host).enabled)
    }
}
