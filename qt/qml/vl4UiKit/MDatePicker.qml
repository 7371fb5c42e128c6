import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T

// Date field: holds `currentDate`, shows it as dd.MM.yyyy (optionally with the time), takes typed
// dates through a mask and checks them when the typing pauses, and opens a full-screen calendar.
VLTextInput {
    id: root

    property date currentDate: new Date()
    property bool enableTime: false
    property bool visibleSeconds: false
    property date minimumDate: new Date(1900, 0, 1, 0, 0, 0)
    property date maximumDate: {
        const now = new Date();
        return new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1, 0, 0, 0);
    }
    property real widthX: 1.0
    readonly property alias calendarPopup: popup

    signal dateInputed()
    signal datePicked(var date)
    signal nextMonth()
    signal prevMonth()

    function dateFormat() {
        if (!enableTime)
            return "dd.MM.yyyy";
        return visibleSeconds ? "dd.MM.yyyy hh:mm:ss" : "dd.MM.yyyy hh:mm";
    }

    function formattedDate(date) {
        return Qt.formatDateTime(date, dateFormat());
    }

    function isAvailableDate(date) {
        return calendar.isAvailableDate(date);
    }

    function openPage(date) {
        calendar.openPage(date);
    }

    function syncTextFromDate() {
        if (!textField.activeFocus)
            text = formattedDate(currentDate);
    }

    function readNumber(piece) {
        return /^[0-9]+$/.test(piece) ? parseInt(piece, 10) : NaN;
    }

    function checkTypedText() {
        if (!textField.acceptableInput) {
            isError = true;
            return;
        }
        const pieces = text.split(" ");
        const dateParts = pieces[0].split(".");
        const day = readNumber(dateParts[0]);
        const month = readNumber(dateParts[1]);
        const year = readNumber(dateParts[2]);
        if (isNaN(day) || isNaN(month) || isNaN(year) || dateParts[2].length !== 4 || year < 1900) {
            isError = true;
            return;
        }
        let hours = 0;
        let minutes = 0;
        let seconds = 0;
        let timeValid = true;
        if (enableTime) {
            const timeParts = (pieces[1] || "").split(":");
            hours = readNumber(timeParts[0]);
            minutes = readNumber(timeParts[1]);
            if (visibleSeconds)
                seconds = readNumber(timeParts[2]);
            timeValid = !isNaN(hours) && !isNaN(minutes) && !isNaN(seconds)
                    && hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59
                    && seconds >= 0 && seconds <= 59;
        }
        const day0 = new Date(year, month - 1, day, 0, 0, 0);
        // A day its month does not have (31.02) would run on into the next month: refused, so
        // the date kept is always the one typed.
        const sameDay = day0.getDate() === day && day0.getMonth() === month - 1 && day0.getFullYear() === year;
        if (isAvailableDate(day0) && sameDay && day >= 1 && day <= 31 && month >= 1 && month <= 12 && timeValid) {
            currentDate = enableTime ? new Date(year, month - 1, day, hours, minutes, seconds)
                                     : day0;
            dateInputed();
            isError = false;
        } else {
            isError = true;
        }
    }

    function inputMaskFor() {
        if (!enableTime)
            return "99.99.9999;_";
        return visibleSeconds ? "99.99.9999 99:99:99;_" : "99.99.9999 99:99;_";
    }

    afterIcon: "qrc:/vl4uikit/icons/calendar-gray.svg"
    backgroundColor: Theme.colorBackgroundSecondary
    inputMask: "99.99.9999;_"
    textField.inputMethodHints: Qt.ImhDigitsOnly

    // The mask first, so that the text is laid into the mask it is written for.
    function applyFormat() {
        inputMask = inputMaskFor();
        text = formattedDate(currentDate);
    }

    // A tap leaves the cursor where the finger was; in a field with no digit yet the digits typed
    // after it would fill the positions from there on and fall off the mask's end. Typing into an
    // empty field starts at its first position.
    Connections {
        target: root.textField
        function onCursorPositionChanged() {
            if (root.textField.cursorPosition !== 0 && !/[0-9]/.test(root.text))
                root.textField.cursorPosition = 0;
        }
    }

    Component.onCompleted: applyFormat()
    onCurrentDateChanged: syncTextFromDate()
    onEnableTimeChanged: applyFormat()
    onVisibleSecondsChanged: applyFormat()
    onTextEdited: checkTypedText()
    onAfterIconClicked: popup.open()

    Popup {
        id: popup
        objectName: "calendarPopup"
        parent: T.Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        closePolicy: Popup.NoAutoClose
        modal: false
        dim: true

        T.Overlay.modeless: Rectangle {
            color: "#AA000000"
        }

        background: Rectangle {
            color: Theme.colorBackgroundPrimary
        }

        onOpened: {
            calendar.selectedDate = root.currentDate;
            calendar.openPage(root.currentDate);
        }

        contentItem: Item {
            id: popupContent

            MVLCalendar {
                id: calendar
                objectName: "calendar"
                width: popupContent.width - DpiSettings.scaling(16)
                height: DpiSettings.scaling(340)
                x: (popupContent.width - width) / 2
                y: DpiSettings.scaling(12)
                currentDate: root.currentDate
                enableTime: root.enableTime
                minimumDate: root.minimumDate
                maximumDate: root.maximumDate
                onDatePicked: date => calendar.currentDate = date
            }

            TextButton {
                id: saveButton
                objectName: "saveButton"
                size: "l"
                type: "secondary"
                text: qsTr("Сохранить")
                width: popupContent.width - DpiSettings.scaling(16)
                x: DpiSettings.scaling(8)
                y: popupContent.height - height - DpiSettings.scaling(16)
                onClicked: {
                    root.currentDate = calendar.selectedDate;
                    root.text = root.formattedDate(root.currentDate);
                    root.datePicked(calendar.selectedDate);
                    root.isError = false;
                    popup.close();
                }
            }
        }
    }
}
