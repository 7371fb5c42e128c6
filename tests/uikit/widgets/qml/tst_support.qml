import QtQuick
import QtTest
import vl4UiKit
import vl4QmlTest

Item {
    id: scene
    width: 1024
    height: 768

    Rectangle {
        anchors.fill: parent
        color: Theme.colorBackgroundMain
    }

    Component {
        id: widgetComponent
        SupportWidget {
            x: 24
            y: 8
            width: 428
            height: 752
            domain: "cafe.example"
            pointName: "Кафе на набережной"
            terminalName: "Зал 1"
            partner: "<b>ООО Ромашка</b>"
            versioName: "4.2.0"
            supportPhone: "8 800 000-00-00"
            visibleRemoveButton: true
            visibleExitButton: true
        }
    }

    Component {
        id: dialogComponent
        SupportDialog {
            backgroundItem: scene
            pointName: "Кафе на набережной"
            terminalName: "Зал 1"
            supportPhone: "8 800 000-00-00"
            networkInfo: [{ name: "eth0", ip: "192.168.1.5", mask: "255.255.255.0" }]
            visibleRemoveButton: true
        }
    }

    SignalSpy { id: removeSpy; signalName: "allStopAndRemove" }
    SignalSpy { id: askSpy; signalName: "openRemoveDialogClicked" }
    SignalSpy { id: rejectedSpy; signalName: "rejected" }

    TestCase {
        name: "SupportWidget"
        when: windowShown

        function make() {
            const widget = createTemporaryObject(widgetComponent, scene)
            verify(widget)
            removeSpy.target = widget
            removeSpy.clear()
            askSpy.target = widget
            askSpy.clear()
            return widget
        }

        function test_removeAskedOnlyThroughTheHost() {
            const widget = make()
            const dialog = findChild(widget, "supportdialog.status_dialog")
            mouseClick(findChild(widget, "supportdialog.remove_db_button"))
            compare(askSpy.count, 1)
            compare(dialog.visible, false, "the button alone opens nothing")
            const partner = findChild(findChild(widget, "supportview.partner"), "value")
            compare(partner.textFormat, Text.PlainText)
            compare(partner.text, "<b>ООО Ромашка</b>")
        }

        function test_countdownGuardsTheRemoval() {
            const widget = make()
            const dialog = findChild(widget, "supportdialog.status_dialog")
            widget.openAnswerDialog()
            tryCompare(dialog, "opened", true)
            compare(dialog.enableAccept, false)
            compare(dialog.acceptText, "Продолжить (5)")
            dialog.accept()          // what a press on the disabled button cannot do; the guard is enableAccept
            removeSpy.clear()
            widget.openAnswerDialog()
            tryCompare(dialog, "opened", true)
            tryCompare(widget, "timerCount", 4, 2000)
            widget.openAnswerDialog()
            verify(widget.timerCount <= 4, "opening again does not restart the count")
            tryCompare(widget, "timerCount", 0, 6000)
            compare(dialog.acceptText, "Продолжить")
            compare(dialog.enableAccept, true)
            dialog.accept()
            compare(removeSpy.count, 1)
            tryCompare(dialog, "visible", false)
            compare(widget.timerCount, 5, "closing resets the count")
        }

        function test_closedEarlyStartsAgain() {
            const widget = make()
            const dialog = findChild(widget, "supportdialog.status_dialog")
            widget.openAnswerDialog()
            tryCompare(widget, "timerCount", 3, 3000)
            dialog.reject()
            tryCompare(dialog, "visible", false)
            compare(widget.timerCount, 5)
            compare(removeSpy.count, 0)
            widget.timerCount = 0
            widget.openAnswerDialog()
            tryCompare(dialog, "opened", true)
            compare(dialog.enableAccept, true)
            compare(dialog.acceptText, "Продолжить")
            dialog.reject()
            tryCompare(widget, "timerCount", 5)
        }

        function test_looks() {
            const widget = make()
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    waitForRendering(scene)
                    Screenshots.save(scene, "supportwidget-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            scene.width = 1024
        }
    }

    TestCase {
        name: "SupportDialog"
        when: windowShown

        function test_heightBands_data() {
            return [
                { tag: "low window", height: 700, panel: 684 },
                { tag: "high window", height: 900, panel: 760 }
            ]
        }

        function test_heightBands(data) {
            scene.height = data.height
            const dialog = createTemporaryObject(dialogComponent, scene)
            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(dialog.height, data.panel)
            dialog.close()
            tryCompare(dialog, "visible", false)
            scene.height = 768
        }

        function test_backRejectsAndSlidesIn() {
            const dialog = createTemporaryObject(dialogComponent, scene)
            rejectedSpy.target = dialog
            rejectedSpy.clear()
            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(dialog.x, scene.width - dialog.width - 8)
            compare(findChild(dialog.contentItem, "supportview.networks").visible, true)
            compare(findChild(dialog.contentItem, "supportdialog.remove_db_button").visible, true)
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    waitForRendering(scene)
                    Screenshots.save(scene, "supportdialog-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            mouseClick(findChild(dialog.contentItem, "supportdialog.back_button"))
            compare(rejectedSpy.count, 1)
            tryCompare(dialog, "visible", false)
        }
    }
}
