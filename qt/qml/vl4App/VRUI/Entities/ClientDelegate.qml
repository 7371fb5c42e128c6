import QtQuick
import QtQuick.Controls
import vl4UiKit

// One guest in the guest list: the name and phone as the point's guest screen shows them, the
// button that attaches the guest to the order (or detaches the attached one) and the details.
Rectangle {
    id: _delegate

    required property var uuidRole
    required property var lastNameRole
    required property var firstNameRole
    required property var patronymicRole
    required property var phoneNumberRole
    required property var emailRole
    required property var cardNumberRole
    required property var dateBirthRole
    required property var isMaleRole
    required property var commentRole
    required property var discountIdRole
    required property var fieldVisibility
    required property var cardFields

    property string orderClientUuid: ""

    readonly property string uuid: uuidRole ? String(uuidRole) : ""
    readonly property string phone: elementByText(phoneNumberRole)
    readonly property string email: emailRole ? String(emailRole) : ""
    readonly property string cardNumber: cardNumberRole ? String(cardNumberRole) : ""
    readonly property var bornDate: dateBirthRole
    readonly property bool isMale: !!isMaleRole
    readonly property string comment: commentRole ? String(commentRole) : ""
    readonly property int discountId: discountIdRole ? discountIdRole : 0
    readonly property bool isSelected: uuid === orderClientUuid
    readonly property string fullname: {
        const visible = fieldVisibility || {}
        const parts = []
        if (visible.lastname && lastNameRole)
            parts.push(String(lastNameRole))
        if (visible.firstname && firstNameRole)
            parts.push(String(firstNameRole))
        if (visible.patronymic && patronymicRole)
            parts.push(String(patronymicRole))
        return parts.join(" ")
    }
    property bool isCurent: ListView.isCurrentItem

    signal addClicked(string uuid)
    signal removeClientClicked()
    signal infoClicked(var user, var data)

    // The stored phone as +C(CCC)CCC-CC-CC, or +CCC(CC)CCC-CC-CC for the codes that start with 37;
    // digits past the last group are dropped.
    function elementByText(text) {
        const digits = String(text === undefined || text === null ? "" : text).replace(/\D/g, "")
        if (digits.length === 0)
            return ""
        const groups = digits.startsWith("37")
            ? [["+", 0, 3], ["(", 3, 5], [")", 5, 8], ["-", 8, 10], ["-", 10, 12]]
            : [["+", 0, 1], ["(", 1, 4], [")", 4, 7], ["-", 7, 9], ["-", 9, 11]]
        let result = ""
        for (const [mark, from, to] of groups) {
            if (digits.length <= from)
                break
            result += mark + digits.substring(from, to)
        }
        return result
    }

    function fieldRecord(key) {
        switch (key) {
        case "phone_number": return { key: qsTr("Телефон"), value: phone }
        case "email": return { key: qsTr("Email"), value: email }
        case "card_number": return { key: qsTr("Номер карты"), value: cardNumber }
        case "date_birth": return { key: qsTr("Дата рождения"), value: bornDate }
        case "is_male": return { key: qsTr("Пол"), value: isMale ? qsTr("мужской") : qsTr("женский") }
        }
        return { key: undefined, value: undefined }
    }

    function details() {
        const data = [{ key: qsTr("Фамилия Имя"), value: fullname }]
        for (const key of (cardFields || []))
            data.push(fieldRecord(key))
        if (fieldVisibility && fieldVisibility.comment)
            data.push({ key: qsTr("Коментарий"), value: comment })
        return data
    }

    // The guest as stored, for his details and his form: the form formats the phone itself, and the
    // shown form drops the digits past its last group, which an untouched save would then lose.
    function guest() {
        return {
            lastname: lastNameRole,
            firstname: firstNameRole,
            patronymic: patronymicRole,
            phone: phoneNumberRole === undefined || phoneNumberRole === null ? "" : String(phoneNumberRole),
            email: email,
            cardNumber: cardNumber,
            bornDate: bornDate,
            isMale: isMale,
            uuid: uuid,
            comment: comment,
            discountId: discountId,
            isSelected: isSelected
        }
    }

    width: ListView.view ? ListView.view.width : 0
    // A long name takes further lines, and the card grows with them.
    height: Math.max(DpiSettings.scaling(122), rows.height + DpiSettings.scaling(32))
    radius: DpiSettings.scaling(12)
    color: Theme.colorBackgroundBasic
    border.width: DpiSettings.scaling(2)
    border.color: Theme.colorBackgroundCardPay

    Column {
        id: rows
        x: DpiSettings.scaling(16)
        y: DpiSettings.scaling(16)
        width: _delegate.width - DpiSettings.scaling(32)
        spacing: DpiSettings.scaling(4)

        Label {
            objectName: "client.name_label"
            width: parent.width
            wrapMode: Text.Wrap
            text: _delegate.fullname
            textFormat: Text.PlainText
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(14)
        }

        Label {
            objectName: "client.phone_label"
            width: parent.width
            wrapMode: Text.Wrap
            visible: !!(_delegate.fieldVisibility && _delegate.fieldVisibility.phone_number)
            text: _delegate.phone
            textFormat: Text.PlainText
            color: Theme.colorTextSecondary
            font.pixelSize: DpiSettings.fontScaling(14)
        }

        Item {
            width: 1
            height: DpiSettings.scaling(4)
        }

        // The two buttons side by side while both captions fit, else one above the other across the
        // card; side by side both are 152 wide, or as wide as the wider caption needs.
        Item {
            id: buttons
            readonly property real buttonWidth: Math.max(DpiSettings.scaling(152), selectButton.contentWidth, detailsButton.contentWidth)
            readonly property bool stacked: 2 * buttonWidth + DpiSettings.scaling(8) > width
            width: parent.width
            height: stacked ? selectButton.height + DpiSettings.scaling(8) + detailsButton.height : DpiSettings.scaling(40)

            TextButton {
                id: selectButton
                objectName: "client.select_button"
                width: buttons.stacked ? buttons.width : buttons.buttonWidth
                size: "s"
                type: _delegate.isSelected ? "attention" : "secondary"
                text: _delegate.isSelected ? qsTr("Открепить") : qsTr("Выбрать")
                onClicked: {
                    if (_delegate.isSelected)
                        _delegate.removeClientClicked()
                    else
                        _delegate.addClicked(_delegate.uuid)
                }
            }

            TextButton {
                id: detailsButton
                objectName: "client.details_button"
                x: parent.width - width
                y: buttons.stacked ? selectButton.height + DpiSettings.scaling(8) : 0
                width: buttons.stacked ? buttons.width : buttons.buttonWidth
                size: "s"
                type: "stroke"
                text: qsTr("Подробнее")
                onClicked: _delegate.infoClicked(_delegate.guest(), _delegate.details())
            }
        }
    }
}
