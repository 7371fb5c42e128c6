import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4UiKit

// The comment dialog's answers: the footer's buttons answer and leave it open, "Отмена" empties
// the text first; Escape and a press outside close it without touching the text.
Item {
    id: scene
    width: 375
    height: 812

    Component {
        id: dialogComponent
        VLTextAreaDialog {
            property var events: []
            title: "Комментарий к заказу"
            placeholderText: "Ваш комментарий"
            onAccepted: events.push("accepted " + text)
            onRejected: events.push("rejected " + text)
        }
    }

    TestCase {
        name: "TextAreaDialog"
        when: windowShown

        function cleanup() {
            Theme.isEnabledEffects = false;
        }

        function openDialog(text) {
            const dialog = createTemporaryObject(dialogComponent, scene, { text: text });
            dialog.open();
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        function footerButton(dialog, name) {
            return findChild(findChild(dialog.contentItem, "footer"), name);
        }

        function test_footerAnswers_data() {
            return [
                { tag: "save", button: "statusdialog.accept_button", text: "Без лука", events: ["accepted Без лука"], left: "Без лука" },
                { tag: "save empty", button: "statusdialog.accept_button", text: "", events: ["accepted "], left: "" },
                { tag: "cancel", button: "statusdialog.reject_button", text: "Без лука", events: ["rejected "], left: "" }
            ];
        }

        function test_footerAnswers(data) {
            const dialog = openDialog(data.text);
            compare(footerButton(dialog, "statusdialog.accept_button").text, "Сохранить");
            compare(footerButton(dialog, "statusdialog.reject_button").text, "Отмена");
            mouseClick(footerButton(dialog, data.button));
            compare(dialog.events, data.events);
            compare(dialog.text, data.left);
            verify(dialog.opened, "the user closes it");
        }

        function test_escapeAndOutsidePressKeepText_data() {
            return [{ tag: "escape", escape: true }, { tag: "outside press", escape: false }];
        }

        function test_escapeAndOutsidePressKeepText(data) {
            const dialog = openDialog("Подать позже");
            if (data.escape)
                keyClick(Qt.Key_Escape);
            else
                mouseClick(scene, scene.width / 2, scene.height - 20);
            tryCompare(dialog, "visible", false);
            compare(dialog.events, ["rejected Подать позже"]);
        }

        function test_geometryAndLongText() {
            const dialog = openDialog("");
            compare(dialog.width, scene.width - 24);
            compare(dialog.height, scene.height / 2);
            const card = findChild(dialog.contentItem, "card");
            const cardHeight = card.height;
            dialog.text = "Строка\n".repeat(40);
            compare(card.height, cardHeight);
            compare(findChild(dialog.contentItem, "footer").height, 72);
            compare(findChild(dialog.contentItem, "title").text, "Комментарий к заказу");
        }
    }
}
