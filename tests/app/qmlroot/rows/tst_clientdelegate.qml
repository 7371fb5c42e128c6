import QtQuick
import QtTest
import vl4UiKit
import vl4App

Item {
    id: scene
    width: 375
    height: 812

    readonly property var allVisible: ({ lastname: true, firstname: true, patronymic: true, phone_number: true, comment: true })

    Component {
        id: clientComponent
        ClientDelegate {
            width: 343
            uuidRole: "guest-1"
            lastNameRole: "Петрова"
            firstNameRole: "Анна"
            patronymicRole: "Сергеевна"
            phoneNumberRole: "8 (912) 345-67-89"
            emailRole: "anna@example.org"
            cardNumberRole: "0042"
            dateBirthRole: "1990-05-01"
            isMaleRole: false
            commentRole: "постоянный гость"
            discountIdRole: 3
            fieldVisibility: scene.allVisible
            cardFields: ["phone_number", "email", "card_number", "date_birth", "is_male"]
        }
    }

    SignalSpy { id: addSpy; signalName: "addClicked" }
    SignalSpy { id: removeSpy; signalName: "removeClientClicked" }
    SignalSpy { id: infoSpy; signalName: "infoClicked" }

    TestCase {
        name: "ClientDelegate"
        when: windowShown

        function make(props) {
            const card = createTemporaryObject(clientComponent, scene, props || {})
            verify(card)
            for (const spy of [addSpy, removeSpy, infoSpy]) {
                spy.clear()
                spy.target = card
            }
            return card
        }

        function test_phone_data() {
            return [
                { tag: "eleven digits", stored: "79123456789", shown: "+7(912)345-67-89" },
                { tag: "leading 8 stays the country code", stored: "8 (912) 345-67-89", shown: "+8(912)345-67-89" },
                { tag: "three-digit code after 37", stored: "+375 29 123 45 67", shown: "+375(29)123-45-67" },
                { tag: "short number fills what it can", stored: "1234", shown: "+1(234" },
                { tag: "no digits", stored: "нет", shown: "" },
                { tag: "empty", stored: "", shown: "" },
                { tag: "surplus digits dropped", stored: "7912345678999", shown: "+7(912)345-67-89" },
                { tag: "surplus digits dropped after 37", stored: "37529123456799", shown: "+375(29)123-45-67" }
            ]
        }

        function test_phone(data) {
            const card = make({ phoneNumberRole: data.stored })
            compare(card.phone, data.shown)
            compare(findChild(card, "client.phone_label").text, data.shown)
        }

        function test_visibleName_data() {
            return [
                { tag: "all parts", visibility: scene.allVisible, last: "Петрова", name: "Петрова Анна Сергеевна" },
                { tag: "first name hidden", visibility: { lastname: true, patronymic: true }, last: "Петрова", name: "Петрова Сергеевна" },
                { tag: "empty part leaves no double blank", visibility: scene.allVisible, last: "", name: "Анна Сергеевна" },
                { tag: "everything hidden", visibility: {}, last: "Петрова", name: "" }
            ]
        }

        function test_visibleName(data) {
            const card = make({ fieldVisibility: data.visibility, lastNameRole: data.last })
            compare(findChild(card, "client.name_label").text, data.name)
        }

        function test_phoneLineHiddenButDetailsKeepIt() {
            const card = make({ fieldVisibility: { lastname: true, firstname: true } })
            verify(!findChild(card, "client.phone_label").visible)
            mouseClick(findChild(card, "client.details_button"))
            compare(infoSpy.count, 1)
            const data = infoSpy.signalArguments[0][1]
            compare(data[1].key, "Телефон")
            compare(data[1].value, "+8(912)345-67-89")
            compare(data.length, 6, "no comment row while the comment field is hidden")
        }

        function test_detailsInOrder() {
            const card = make({ cardFields: ["is_male", "date_birth", "card_number", "email", "unknown"] })
            mouseClick(findChild(card, "client.details_button"))
            const user = infoSpy.signalArguments[0][0]
            const data = infoSpy.signalArguments[0][1]
            compare(data.map(r => r.key), ["Фамилия Имя", "Пол", "Дата рождения", "Номер карты", "Email", undefined, "Коментарий"])
            compare(data.map(r => r.value), ["Петрова Анна Сергеевна", "женский", "1990-05-01", "0042", "anna@example.org", undefined, "постоянный гость"])
            compare(Object.keys(user), ["lastname", "firstname", "patronymic", "phone", "email", "cardNumber", "bornDate",
                                        "isMale", "uuid", "comment", "discountId", "isSelected"])
            compare(user.discountId, 3)
            compare(user.isSelected, false)
        }

        function test_selectButton_data() {
            return [
                { tag: "another guest attached", attached: "guest-2", text: "Выбрать", type: "secondary", add: 1, remove: 0 },
                { tag: "nobody attached", attached: "", text: "Выбрать", type: "secondary", add: 1, remove: 0 },
                { tag: "this guest attached", attached: "guest-1", text: "Открепить", type: "attention", add: 0, remove: 1 }
            ]
        }

        function test_selectButton(data) {
            const card = make({ orderClientUuid: data.attached })
            const button = findChild(card, "client.select_button")
            compare(button.text, data.text)
            compare(button.type, data.type)
            mouseClick(button)
            compare(addSpy.count, data.add)
            compare(removeSpy.count, data.remove)
            if (data.add)
                compare(addSpy.signalArguments[0][0], "guest-1")
            compare(button.text, data.text, "the card changes nothing itself")
        }
    }
}
