import QtQuick
import QtQuick.Controls.Basic

// Phone number field: keeps the text in dialling form (+7(912)345-67-89, +375(29)123-45-67) while
// the user types, shows the current country's flag with a list of countries, and switches to the
// +374 and +375 countries by the digits typed. The countries of those roles are found by their
// code in `model`, whatever order the point's configuration lists them in.
VLTextInput {
    id: root

    readonly property string flagsFolder: "qrc:/vl4uikit/icons/flags/"
    property string currentFlag: flagsFolder + "ru.svg"
    property var model: []

    // The list's current position: -1 while the model is empty.
    QtObject {
        id: d
        property int position: -1
        readonly property int defaultPosition: root.positionOfCode("+7")
        readonly property int armeniaPosition: root.positionOfCode("+374")
        readonly property int belarusPosition: root.positionOfCode("+375")
    }

    function positionOfCode(code) {
        if (!model)
            return -1;
        for (let i = 0; i < model.length; ++i) {
            if (model[i] && String(model[i].code) === code)
                return i;
        }
        return -1;
    }

    function choosePosition(position) {
        if (position < 0)
            return;
        d.position = position;
        currentFlag = flagsFolder + model[position].flag;
    }

    function elementByText(value) {
        const digits = String(value).replace(/[^0-9]/g, "");
        let result;
        if (digits.startsWith("37")) {
            if (digits.startsWith("374") && d.armeniaPosition >= 0 && d.position !== d.armeniaPosition)
                choosePosition(d.armeniaPosition);
            else if (digits.startsWith("375") && d.belarusPosition >= 0 && d.position !== d.belarusPosition)
                choosePosition(d.belarusPosition);
            result = "+" + digits.substring(0, 3);
            if (digits.length > 3)
                result += "(" + digits.substring(3, 5);
            if (digits.length > 5)
                result += ")" + digits.substring(5, 8);
            if (digits.length > 8)
                result += "-" + digits.substring(8, 10);
            if (digits.length > 10)
                result += "-" + digits.substring(10, 12);
            return result;
        }
        result = "+" + digits.substring(0, 1);
        if (d.position >= 0 && (d.position === d.armeniaPosition || d.position === d.belarusPosition)
                && d.defaultPosition >= 0)
            choosePosition(d.defaultPosition);
        const atDefault = d.position >= 0 && d.position === d.defaultPosition;
        if (atDefault && digits.startsWith("9"))
            result = "+79";
        else if (atDefault && digits.startsWith("8"))
            result = "+7";
        if (digits.length > 1)
            result += "(" + digits.substring(1, 4);
        if (digits.length > 4)
            result += ")" + digits.substring(4, 7);
        if (digits.length > 7)
            result += "-" + digits.substring(7, 9);
        if (digits.length > 9)
            result += "-" + digits.substring(9, 11);
        return result;
    }

    function clearPhone() {
        return text.replace(/[-()]/g, "");
    }

    function isValid() {
        return text.length === 16 || text.length === 17;
    }

    text: "+7"
    headerText: qsTr("Телефон")
    afterIcon: text.trim().length === 0 ? "" : Theme.isDark ? "qrc:/vl4uikit/icons/exit-white.svg"
                                                  : "qrc:/vl4uikit/icons/exit-cutout.svg"
    beforeComponent: flagComponent
    textField.font.letterSpacing: 1.5
    textField.inputMethodHints: Qt.ImhDigitsOnly
    textField.leftPadding: DpiSettings.scaling(60)

    function startPosition() {
        d.position = (model && model.length > 0) ? Math.max(d.defaultPosition, 0) : -1;
    }

    onModelChanged: startPosition()
    Component.onCompleted: startPosition()

    // The digits are taken from the whole text before anything is cut, so a number pasted with
    // blanks keeps all its digits; the formatted text is never longer than 17 characters.
    onTextChanged: {
        const formatted = elementByText(text);
        if (formatted !== text) {
            text = formatted;
            textField.cursorPosition = text.length;
        }
    }

    onAfterIconClicked: reset()
    onBeforeIconClicked: countryList.open()

    Component {
        id: flagComponent

        Item {
            width: DpiSettings.scaling(40)
            height: DpiSettings.scaling(24)

            Row {
                Image {
                    objectName: "flag"
                    width: DpiSettings.scaling(30)
                    height: DpiSettings.scaling(26)
                    source: root.currentFlag
                }

                Image {
                    y: DpiSettings.scaling(4)
                    width: DpiSettings.scaling(20)
                    height: DpiSettings.scaling(20)
                    source: "qrc:/vl4uikit/icons/arrow-down-gray.svg"
                }
            }

            MouseArea {
                objectName: "flagArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: countryList.open()
            }
        }
    }

    Popup {
        id: countryList
        objectName: "countryList"
        parent: root
        width: root.width
        height: DpiSettings.scaling(170)
        x: 0
        y: root.height + DpiSettings.scaling(4)
        padding: 0
        topPadding: DpiSettings.scaling(6)
        bottomPadding: DpiSettings.scaling(6)
        modal: false
        dim: false
        closePolicy: Popup.CloseOnPressOutsideParent

        background: Rectangle {
            color: root.backgroundColor
            radius: DpiSettings.scaling(8)
        }

        contentItem: ListView {
            id: countryView
            objectName: "countryView"
            clip: true
            model: root.model
            boundsBehavior: Flickable.StopAtBounds

            delegate: Label {
                id: countryRow

                required property int index
                required property var modelData

                objectName: "country" + index
                width: countryView.width
                height: DpiSettings.scaling(40)
                text: modelData.country + " " + modelData.code
                color: Theme.colorTextPrimary
                font.pixelSize: 16
                font.weight: Font.Medium
                verticalAlignment: Text.AlignVCenter
                leftPadding: DpiSettings.scaling(52)
                background: Rectangle {
                    color: countryRow.index === d.position ? Theme.colorBrand : "transparent"
                }

                Image {
                    x: DpiSettings.scaling(16)
                    y: DpiSettings.scaling(8)
                    width: DpiSettings.scaling(30)
                    height: DpiSettings.scaling(26)
                    source: root.flagsFolder + countryRow.modelData.flag
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        d.position = countryRow.index;
                        root.reset();
                        root.currentFlag = root.flagsFolder + countryRow.modelData.flag;
                        root.text = countryRow.modelData.code;
                        countryList.close();
                    }
                }
            }
        }
    }
}
