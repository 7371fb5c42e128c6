import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import "settle.js" as Settle

TestCase {
    id: testCase
    name: "StatusDialog"
    when: windowShown
    width: 375
    height: 812

    Item {
        id: page
        anchors.fill: parent
    }

    Component {
        id: dialogComponent
        StatusDialog {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: windowComponent
        Window {
            id: window
            property alias dialog: windowDialog
            visible: true
            height: 600
            StatusDialog {
                id: windowDialog
            }
        }
    }

    function cleanup() {
        DpiSettings.dpiScale = 1.0
    }

    function makeDialog(properties) {
        const dialog = createTemporaryObject(dialogComponent, page, properties || {})
        verify(dialog)
        return dialog
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function overlay() {
        return testCase.Overlay.overlay
    }

    function openAndWait(dialog) {
        dialog.open()
        tryCompare(dialog, "opened", true)
        Settle.settle(testCase, dialog.contentItem)
    }

    function acceptButton(dialog) {
        return findChild(dialog.contentItem, "statusdialog.accept_button")
    }

    function rejectButton(dialog) {
        return findChild(dialog.contentItem, "statusdialog.reject_button")
    }

    function icon(dialog) {
        return findChild(dialog.contentItem, "statusdialog.icon")
    }

    function test_showPicksIcon_data() {
        return [
            { tag: "two arguments mean an error", args: ["Ошибка", "Нет связи"], error: true,
              source: "qrc:/vl4uikit/icons/attention-red.svg" },
            { tag: "false means success", args: ["Готово", "Заказ сохранён", false], error: false,
              source: "qrc:/vl4uikit/icons/attention-green.svg" },
            { tag: "true means an error", args: ["Ошибка", "", true], error: true,
              source: "qrc:/vl4uikit/icons/attention-red.svg" }
        ]
    }

    function test_showPicksIcon(data) {
        const dialog = makeDialog({ visibleCancel: false, acceptText: "Понятно" })
        dialog.show.apply(dialog, data.args)
        tryCompare(dialog, "opened", true)
        compare(dialog.text, data.args[0])
        compare(dialog.body, data.args[1])
        compare(dialog.isError, data.error)
        compare(String(icon(dialog).source), data.source)
        compare(icon(dialog).status, Image.Ready)
        // show changes nothing the owner declared
        compare(dialog.acceptText, "Понятно")
        compare(dialog.visibleCancel, false)
    }

    function test_iconSourceOverridesStatus() {
        const dialog = makeDialog()
        compare(String(icon(dialog).source), "qrc:/vl4uikit/icons/attention-green.svg", "declared defaults are a success")
        dialog.iconSource = "qrc:/vl4uikit/icons/info-blue.svg"
        dialog.isError = true
        compare(String(icon(dialog).source), "qrc:/vl4uikit/icons/info-blue.svg")
        dialog.iconSource = ""
        compare(String(icon(dialog).source), "qrc:/vl4uikit/icons/attention-red.svg")
    }

    function test_oneAnswerPerPress_data() {
        return [
            { tag: "accept", button: "accept", accepted: 1, rejected: 0 },
            { tag: "reject", button: "reject", accepted: 0, rejected: 1 }
        ]
    }

    function test_oneAnswerPerPress(data) {
        const dialog = makeDialog({ text: "Удалить?" })
        const accepted = spy(dialog, "accepted")
        const rejected = spy(dialog, "rejected")
        openAndWait(dialog)
        const button = data.button === "accept" ? acceptButton(dialog) : rejectButton(dialog)
        verify(button.visible)
        mouseClick(button)
        compare(accepted.count, data.accepted)
        compare(rejected.count, data.rejected)
        tryCompare(dialog, "visible", false)
    }

    function test_notClosedByEscapeOrOutsidePress() {
        const dialog = makeDialog({ text: "Нет связи", visibleFooter: false, isError: true })
        openAndWait(dialog)
        keyClick(Qt.Key_Escape)
        mouseClick(overlay(), 5, 5)
        wait(0)
        verify(dialog.opened)
        compare(dialog.height, findChild(dialog.contentItem, "statusdialog.card").height,
                "without footer the dialog is the card alone")
        dialog.close()
        tryCompare(dialog, "visible", false)
    }

    function test_footerButtons_data() {
        return [
            { tag: "both", visibleCancel: true, visibleAccept: true, accept: true, reject: true },
            { tag: "accept alone spans the footer", visibleCancel: false, visibleAccept: true, accept: true, reject: false },
            { tag: "cancel alone", visibleCancel: true, visibleAccept: false, accept: false, reject: true }
        ]
    }

    function test_footerButtons(data) {
        const dialog = makeDialog({ visibleCancel: data.visibleCancel, visibleAccept: data.visibleAccept,
                                    acceptType: "attention", acceptText: "Удалить" })
        openAndWait(dialog)
        const accept = acceptButton(dialog)
        compare(accept.visible, data.accept)
        compare(rejectButton(dialog).visible, data.reject)
        compare(accept.text, "Удалить")
        compare(accept.type, "attention")
        if (!data.visibleCancel)
            compare(accept.width, dialog.width - DpiSettings.scaling(48))
        dialog.close()
    }

    function test_disabledAcceptStillCancels() {
        const dialog = makeDialog({ enableAccept: false })
        const accepted = spy(dialog, "accepted")
        const rejected = spy(dialog, "rejected")
        openAndWait(dialog)
        mouseClick(acceptButton(dialog))
        compare(accepted.count, 0)
        verify(dialog.opened)
        mouseClick(rejectButton(dialog))
        compare(rejected.count, 1)
        tryCompare(dialog, "visible", false)
    }

    function test_heightFollowsText() {
        const dialog = makeDialog({ text: "Заголовок", body: "" })
        openAndWait(dialog)
        const body = findChild(dialog.contentItem, "statusdialog.body")
        verify(body.height > 0, "an empty body keeps its line")
        const shortHeight = dialog.height
        dialog.body = "Очень длинный текст сообщения, который не помещается в одну строку и переносится по словам "
                      + "внутри карточки диалога, увеличивая её высоту"
        tryVerify(function () { return body.lineCount > 1 })
        tryVerify(function () { return dialog.height > shortHeight })
        dialog.close()
    }

    // Messages and names come from outside: markup must show as typed.
    function test_markupShownAsText() {
        const dialog = makeDialog()
        const marked = "<b>Иван</b><img src=\"http://127.0.0.1:1/x.png\">"
        dialog.show(marked, "<font color='red'>Клиент</font>", false)
        tryCompare(dialog, "opened", true)
        const title = findChild(dialog.contentItem, "statusdialog.title")
        const body = findChild(dialog.contentItem, "statusdialog.body")
        compare(title.textFormat, Text.PlainText)
        compare(body.textFormat, Text.PlainText)
        const plain = makeDialog()
        plain.show("Иван", "Клиент", false)
        tryCompare(plain, "opened", true)
        verify(title.implicitWidth > findChild(plain.contentItem, "statusdialog.title").implicitWidth,
               "the tags are shown as characters")
        plain.close()
        dialog.close()
    }

    function test_widthInOverlay_data() {
        return [
            { tag: "narrow", width: 300, scale: 1.0, expected: 284 },
            { tag: "wide", width: 1000, scale: 1.0, expected: 384 },
            { tag: "wide at 1.5", width: 1000, scale: 1.5, expected: 576 }
        ]
    }

    function test_widthInOverlay(data) {
        DpiSettings.dpiScale = data.scale
        const window = createTemporaryObject(windowComponent, testCase, { width: data.width })
        window.dialog.open()
        tryCompare(window.dialog, "opened", true)
        compare(window.dialog.width, data.expected)
        compare(window.dialog.x, (data.width - data.expected) / 2)
        compare(window.dialog.y, (window.height - window.dialog.height) / 2)
        window.dialog.close()
    }

    function test_createdByUiUtilsGoneAfterOneAnswer_data() {
        return [
            { tag: "error dialog", kind: "error" },
            { tag: "success dialog", kind: "success" },
            { tag: "question rejected", kind: "question" }
        ]
    }

    function test_createdByUiUtilsGoneAfterOneAnswer(data) {
        let answers = 0
        if (data.kind === "error")
            UiUtils.showErrorDialog(page, "Ошибка", "Не удалось")
        else if (data.kind === "success")
            UiUtils.showSuccessDialog(page, "Готово", "Сохранено", function () { answers += 1 })
        else
            UiUtils.showDialog(page, { text: "Удалить?", body: "" }, function () { answers += 10 },
                               function () { answers += 1 })
        let button = null
        tryVerify(function () {
            button = findChild(overlay(), data.kind === "question" ? "statusdialog.reject_button"
                                                                    : "statusdialog.accept_button")
            return button !== null && button.visible
        })
        if (data.kind !== "question")
            compare(findChild(overlay(), "statusdialog.reject_button").visible, false)
        Settle.settle(testCase, button)
        mouseClick(button)
        compare(answers, data.kind === "error" ? 0 : 1)
        tryVerify(function () { return findChild(overlay(), "statusdialog.accept_button") === null },
                  5000, "the dialog is destroyed after its answer")
    }
}
