import QtQuick
import QtQuick.Controls
import vl4UiKit
import vl4App

// The guest form, for a new guest or to change one. The point's guest settings decide which fields
// it shows, in which order and which are required; the form checks what it can check itself and
// hands the guest over in one object. Every field offers isRequired, load, save and validate, so
// the form treats them alike.
//
// What the waiter leaves alone is saved as it was stored: a text field remembers the stored value
// and the text it showed of it, and while its text is still that one it saves the stored value
// itself and does not judge it, whatever its filter or format would have made of it. A stored guest
// may hold what the form would not let the waiter type (a guest from the hub: a longer number, a
// name in another alphabet, a comment with other line ends).
Dialog {
    id: root

    required property var pageModel
    property var source: ({})
    property string uuid: ""
    readonly property var fieldComponents: ({
        "lastname": lastNameField,
        "firstname": firstNameField,
        "patronymic": patronymicField,
        "phone_number": phoneField,
        "email": emailField,
        "date_birth": birthDateField,
        "is_male": genderField,
        "card_number": cardNumberField,
        "discount": programmeField
    })

    signal saveClicked(var user)

    function clear() {
        setInputText({})
    }

    function setInputText(user) {
        source = user || {}
        uuid = source.uuid ? String(source.uuid) : ""
        for (const field of fieldItems())
            field.load(source)
        commentArea.loadText(source.comment)
        // The form is one for every guest: each opening starts at the names, however far the last
        // guest's was scrolled.
        scroller.cancelFlick()
        scroller.contentY = scroller.originY
    }

    function storedText(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    // A message left by the last guest, or by a new guest refused and left, is not this one's; nor is
    // the judgement of a date typed for him that was still waiting for the typing to pause.
    function clearError(field) {
        field.cancelPendingEdit()
        field.isError = false
        field.footerText = ""
    }

    function fieldItems() {
        const items = []
        for (let i = 0; i < places.count; ++i) {
            const place = places.itemAt(i)
            if (place && place.item)
                items.push(place.item)
        }
        return items
    }

    // Every field is checked, so that all wrong fields show their message at once.
    function save() {
        const fields = fieldItems()
        let valid = true
        for (const field of fields) {
            if (!field.validate())
                valid = false
        }
        if (!valid)
            return
        const guest = { "uuid": uuid, "comment": commentArea.textToSave }
        for (const field of fields)
            field.save(guest)
        saveClicked(guest)
    }

    function caption(title, required) {
        return required ? title + "*" : title
    }

    padding: 0
    x: DpiSettings.scaling(8)
    y: DpiSettings.scaling(8)
    width: (parent ? parent.width : 0) - DpiSettings.scaling(16)
    height: parent ? parent.height : 0

    header: Item {}

    background: Rectangle {
        width: root.width
        height: root.height
        color: Theme.colorBackgroundMain
    }

    contentItem: Item {
        id: body

        HeaderWidget {
            id: header
            width: body.width
            imageSorce: "qrc:/icons/back-white.svg"
            titleText: root.uuid !== "" ? qsTr("Редактировать данные") : qsTr("Новый гость")
            onClicked: root.reject()
        }

        Flickable {
            id: scroller
            y: header.height + DpiSettings.scaling(12)
            width: body.width
            height: saveButton.y - DpiSettings.scaling(12) - y
            clip: true
            contentHeight: formColumn.height
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: formColumn
                width: scroller.width
                spacing: DpiSettings.scaling(12)

                Label {
                    objectName: "createclient.unavailable_label"
                    width: formColumn.width
                    visible: !root.pageModel.isGuestFormAvailable
                    text: qsTr("В настройках точки скрыты все поля гостя, по которым его можно найти. Включите в админке хотя бы одно из полей: фамилия, имя, отчество, телефон, e-mail или номер карты (Точки → «Настройки показа гостей»).")
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Theme.colorTextSecondary
                    font.pixelSize: DpiSettings.fontScaling(16)
                }

                Column {
                    objectName: "createclient.fields"
                    width: formColumn.width
                    spacing: DpiSettings.scaling(12)

                    Repeater {
                        id: places
                        model: root.pageModel.guestFields

                        Loader {
                            id: place
                            required property var modelData
                            objectName: "createclient.field_" + modelData.name
                            width: formColumn.width
                            sourceComponent: root.fieldComponents[modelData.name] || null
                            onLoaded: {
                                item.isRequired = !!modelData.isRequired
                                item.load(root.source)
                            }
                        }
                    }
                }

                VLTextArea {
                    id: commentArea
                    objectName: "createclient.comment"
                    width: formColumn.width
                    height: DpiSettings.scaling(72)
                    areaHeight: DpiSettings.scaling(72)
                    areaColor: Theme.colorBackgroundSecondary
                    placeholderText: qsTr("Ваш комментарий") + (root.pageModel.isGuestCommentRequired ? "*" : "")
                    visible: root.pageModel.isGuestCommentVisible
                }
            }
        }

        TextButton {
            id: saveButton
            objectName: "createclient.save_button"
            width: body.width
            y: body.height - height - DpiSettings.scaling(16)
            size: "m"
            type: "secondary"
            text: qsTr("Сохранить")
            enabled: root.pageModel.isGuestFormAvailable
            onClicked: root.save()
        }
    }

    // Names keep letters, digits, blanks, hyphens and apostrophes; anything else typed or pasted
    // goes at once. Only what a change puts in is filtered: a stored name keeps its і, ў or ü, also
    // when the waiter types beside them.
    component NameField: VLTextInput {
        id: nameField
        required property string key
        required property string title
        property bool isRequired: false
        property string storedValue: ""
        property string shownText: ""
        // The text before the change being judged, to tell what the change put in.
        property string textBefore: ""

        function load(guest) {
            storedValue = root.storedText(guest[key])
            // Loading puts nothing in: the stored name is shown as it is.
            textBefore = storedValue
            text = storedValue
            shownText = text
            root.clearError(nameField)
        }

        function save(guest) {
            guest[key] = text === shownText ? storedValue : text.trim()
        }

        function validate() {
            return true
        }

        headerText: isRequired ? title + "*" : title
        fieldHeight: DpiSettings.scaling(48)
        backgroundColor: Theme.colorBackgroundSecondary
        afterIcon: Theme.isDark ? "qrc:/icons/exit-white.svg" : "qrc:/icons/exit-cutout.svg"
        afterIconVisible: text.trim().length > 0
        onAfterIconClicked: reset()
        onTextChanged: {
            const before = textBefore
            const after = text
            let start = 0
            while (start < before.length && start < after.length && before[start] === after[start])
                ++start
            let end = 0
            while (end < before.length - start && end < after.length - start
                   && before[before.length - 1 - end] === after[after.length - 1 - end])
                ++end
            const inserted = after.substring(start, after.length - end)
            const kept = inserted.replace(/[^А-яЁёA-Za-z0-9 \-'’]/g, "")
            textBefore = after.substring(0, start) + kept + after.substring(after.length - end)
            if (kept === inserted)
                return
            text = textBefore
            textField.cursorPosition = start + kept.length
        }
    }

    Component {
        id: lastNameField
        NameField {
            key: "lastname"
            title: qsTr("Фамилия")
        }
    }

    Component {
        id: firstNameField
        NameField {
            objectName: "createclientview.nameinput"
            key: "firstname"
            title: qsTr("Имя")
        }
    }

    Component {
        id: patronymicField
        NameField {
            key: "patronymic"
            title: qsTr("Отчество")
        }
    }

    Component {
        id: phoneField
        VLPhoneInput {
            id: phoneInput
            property bool isRequired: false
            // Only a country code typed: no number.
            readonly property bool isBlank: text.indexOf("(") < 0
            // A stored number longer than the mask holds shows cut; it is saved whole while the
            // waiter leaves it.
            property string storedValue: ""
            property string shownText: ""

            function load(guest) {
                storedValue = root.storedText(guest.phone)
                text = storedValue !== "" ? storedValue : "+7"
                shownText = text
                root.clearError(phoneInput)
            }

            function save(guest) {
                if (text === shownText)
                    guest.phone = storedValue
                else
                    guest.phone = isBlank ? "" : clearPhone()
            }

            function validate() {
                if (text === shownText || isBlank || isValid())
                    return true
                footerText = qsTr("Введите корректное значение")
                isError = true
                return false
            }

            objectName: "createclientview.phoneinput"
            model: root.pageModel.phoneCountries
            headerText: root.caption(qsTr("Телефон"), isRequired)
            fieldHeight: DpiSettings.scaling(48)
            backgroundColor: Theme.colorBackgroundSecondary
        }
    }

    Component {
        id: emailField
        VLTextInput {
            id: emailInput
            property bool isRequired: false
            property string storedValue: ""
            property string shownText: ""

            function load(guest) {
                storedValue = root.storedText(guest.email)
                text = storedValue
                shownText = text
                root.clearError(emailInput)
            }

            function save(guest) {
                guest.email = text === shownText ? storedValue : text
            }

            function validate() {
                if (text === shownText || text.length === 0 || root.pageModel.isValidEmail(text))
                    return true
                footerText = qsTr("Введите корректное значение")
                isError = true
                return false
            }

            objectName: "createclient.email_input"
            headerText: root.caption(qsTr("E-mail"), isRequired)
            fieldHeight: DpiSettings.scaling(48)
            backgroundColor: Theme.colorBackgroundSecondary
            afterIcon: Theme.isDark ? "qrc:/icons/exit-white.svg" : "qrc:/icons/exit-cutout.svg"
            afterIconVisible: text.trim().length > 0
            onAfterIconClicked: reset()
        }
    }

    // The date field always holds a date (today at first); only what the waiter entered counts, so
    // a field without digits is no birth date.
    Component {
        id: birthDateField
        MDatePicker {
            id: birthDateInput
            property bool isRequired: false
            readonly property bool isBlank: !/[0-9]/.test(text)
            property string storedValue: ""
            property string shownText: ""

            function load(guest) {
                storedValue = root.storedText(guest.bornDate)
                const parts = storedValue !== "" ? storedValue.split("-") : []
                if (parts.length === 3) {
                    currentDate = new Date(Number(parts[0]), Number(parts[1]) - 1, Number(parts[2]))
                    text = Qt.formatDate(currentDate, "dd.MM.yyyy")
                } else {
                    text = ""
                }
                shownText = text
                root.clearError(birthDateInput)
            }

            function save(guest) {
                if (text === shownText)
                    guest.bornDate = storedValue
                else
                    guest.bornDate = isBlank ? "" : Qt.formatDate(currentDate, "yyyy-MM-dd")
            }

            function validate() {
                if (text === shownText || isBlank) {
                    isError = false
                    return true
                }
                // The field judges typing only once it pauses: a date typed just before the tap is
                // judged now, so that the date saved is the one on the screen.
                checkTypedText()
                if (!isError)
                    return true
                footerText = qsTr("Введите корректное значение")
                return false
            }

            objectName: "createclient.birth_date_input"
            headerText: root.caption(qsTr("Дата рождения"), isRequired)
        }
    }

    Component {
        id: cardNumberField
        VLTextInput {
            id: cardInput
            property bool isRequired: false
            property string storedValue: ""
            property string shownText: ""

            function load(guest) {
                storedValue = root.storedText(guest.cardNumber)
                text = storedValue
                shownText = text
                root.clearError(cardInput)
            }

            function save(guest) {
                guest.cardNumber = text === shownText ? storedValue : text
            }

            function validate() {
                return true
            }

            objectName: "createclient.card_input"
            headerText: root.caption(qsTr("Номер карты"), isRequired)
            fieldHeight: DpiSettings.scaling(48)
            backgroundColor: Theme.colorBackgroundSecondary
            textField.inputMethodHints: Qt.ImhDigitsOnly
        }
    }

    Component {
        id: programmeField
        Column {
            id: programme

            property bool isRequired: false
            // The programme the loaded guest had, kept when the list no longer offers it.
            property int loadedId: 0

            function load(guest) {
                loadedId = Number(guest.discountId) || 0
                programmeBox.currentIndex = guest.uuid ? programmeBox.indexOfValue(loadedId) : 0
                // A stored guest's programme is his on whichever row it stands, the first too.
                if (guest.uuid)
                    programmeBox.holdEntry()
            }

            function save(guest) {
                guest.discountId = programmeBox.currentIndex >= 0 ? Number(programmeBox.currentValue) : loadedId
            }

            function validate() {
                return true
            }

            spacing: DpiSettings.scaling(4)

            Label {
                width: programme.width
                height: DpiSettings.scaling(24)
                text: root.caption(qsTr("Программа"), programme.isRequired)
                color: Theme.colorTextSecondary
                font.pixelSize: DpiSettings.fontScaling(14)
                verticalAlignment: Text.AlignVCenter
            }

            VLComboBox {
                id: programmeBox
                objectName: "createclient.programme_box"
                width: programme.width
                backgroundColor: Theme.colorBackgroundSecondary
                model: root.pageModel.bonusProgramModel
                textRole: "nameRole"
                valueRole: "idRole"
            }
        }
    }

    // Exactly one option is chosen at any time: the form switches the kit's buttons.
    Component {
        id: genderField
        Column {
            id: gender

            property bool isRequired: false
            property bool isMale: true

            function load(guest) {
                isMale = guest.isMale === undefined || guest.isMale === null ? true : !!guest.isMale
            }

            function save(guest) {
                guest.isMale = isMale
            }

            function validate() {
                return true
            }

            spacing: DpiSettings.scaling(4)

            Label {
                width: gender.width
                height: DpiSettings.scaling(24)
                text: root.caption(qsTr("Пол"), gender.isRequired)
                color: Theme.colorTextSecondary
                font.pixelSize: DpiSettings.fontScaling(14)
                verticalAlignment: Text.AlignVCenter
            }

            // The two options stand one above the other where they do not fit side by side.
            Grid {
                columns: male.implicitWidth + columnSpacing + female.implicitWidth <= gender.width ? 2 : 1
                columnSpacing: DpiSettings.scaling(20)

                VLRadioButton {
                    id: male
                    objectName: "createclient.male"
                    height: Math.max(DpiSettings.scaling(48), implicitHeight)
                    mirror: true
                    text: qsTr("мужской")
                    font.pixelSize: DpiSettings.fontScaling(18)
                    checked: gender.isMale
                    onClicked: gender.isMale = true
                }

                VLRadioButton {
                    id: female
                    objectName: "createclient.female"
                    height: Math.max(DpiSettings.scaling(48), implicitHeight)
                    mirror: true
                    text: qsTr("женский")
                    font.pixelSize: DpiSettings.fontScaling(18)
                    checked: !gender.isMale
                    onClicked: gender.isMale = false
                }
            }
        }
    }
}
