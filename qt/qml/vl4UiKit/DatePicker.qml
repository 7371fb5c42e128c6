import QtQuick
import QtQuick.Controls.Basic

// Date field with a calendar popup under it: the date (and optionally the time) is typed through
// a mask and checked when the typing pauses, or picked in the popup opened by the calendar icon.
VLTextInput {
    id: root

    readonly property alias calendarPopup: popup
    property date currentDate: new Date()
    property bool enableTime: false
    property date maximumDate: {
        const now = new Date();
        return new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
    }
    property date minimumDate: new Date(1900, 1, 1)
    property bool visibleSeconds: false
    property real widthX: 1.0

    signal dateInputed()
    signal datePicked(var date)
    signal nextMonth()
    signal prevMonth()

    function isAvailableDate(date) {
        return popup.isAvailableDate(date);
    }

    function openPage(date) {
        popup.openPage(date);
    }

    // The mask's blank separates the time from the date, so none is written between them.
    function canonicalText() {
        let shown = Qt.formatDate(currentDate, "dd.MM.yyyy");
        if (enableTime)
            shown += Qt.formatTime(currentDate, visibleSeconds ? "hh:mm:ss" : "hh:mm");
        return shown;
    }

    function maskText() {
        if (!enableTime)
            return "99.99.9999;_";
        return visibleSeconds ? "99.99.9999 99:99:99;_" : "99.99.9999 99:99;_";
    }

    // The mask first, so that the text is laid into the mask it is written for.
    function applyFormat() {
        inputMask = maskText();
        text = canonicalText();
    }

    // The leading digits of a piece, or NaN when it starts with none.
    function leadingNumber(piece) {
        return parseInt(piece === undefined ? "" : piece, 10);
    }

    function checkTypedText() {
        const pieces = text.split(" ");
        const dateParts = pieces[0].split(".");
        const day = leadingNumber(dateParts[0]);
        const month = leadingNumber(dateParts[1]);
        const year = leadingNumber(dateParts[2]);
        let hours = 0;
        let minutes = 0;
        let seconds = 0;
        let timeValid = true;
        if (enableTime) {
            const timeParts = (pieces.length > 1 ? pieces[1] : "").split(":");
            hours = leadingNumber(timeParts[0]);
            minutes = leadingNumber(timeParts[1]);
            if (visibleSeconds)
                seconds = leadingNumber(timeParts[2]);
            timeValid = !isNaN(hours) && !isNaN(minutes) && !isNaN(seconds)
                    && hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59
                    && seconds >= 0 && seconds <= 59;
        }
        const day0 = new Date(year, month - 1, day);
        // A day its month lacks (31.04) would run on into the next month and a two-digit year
        // would move to the 1900s: both refused, so the date kept is always the one typed.
        const asTyped = day0.getDate() === day && day0.getMonth() === month - 1 && day0.getFullYear() === year;
        if (asTyped && isAvailableDate(day0) && day >= 1 && day <= 31 && month >= 1 && month <= 12 && timeValid) {
            currentDate = enableTime ? new Date(year, month - 1, day, hours, minutes, seconds) : day0;
            text = canonicalText();
            dateInputed();
            isError = false;
        } else {
            isError = true;
        }
    }

    afterIcon: "qrc:/vl4uikit/icons/calendar-gray.svg"
    textField.inputMethodHints: Qt.ImhDigitsOnly

    Component.onCompleted: applyFormat()
    onCurrentDateChanged: text = canonicalText()
    onEnableTimeChanged: applyFormat()
    onVisibleSecondsChanged: applyFormat()
    onTextEdited: checkTypedText()
    onAfterIconClicked: {
        if (popup.visible)
            popup.close();
        else
            popup.open();
    }

    CalendarPopup {
        id: popup
        objectName: "datepicker.popup"
        width: root.width * root.widthX
        x: root.width - width
        y: root.height + 1
        currentDate: root.currentDate
        enableTime: root.enableTime
        maximumDate: root.maximumDate
        minimumDate: root.minimumDate
        visibleSeconds: root.visibleSeconds

        onDatePicked: date => {
            if (popup.enableFooter)
                return;
            root.currentDate = date;
            root.datePicked(date);
            root.isError = false;
            if (!root.enableTime)
                popup.close();
        }
        onTimeChanged: date => {
            if (!root.enableTime)
                return;
            root.currentDate = date;
            root.datePicked(date);
            root.isError = false;
        }
        // Passed on crossed: the picker's users take the popup's forward paging as prevMonth.
        onNextMonth: root.prevMonth()
        onPrevMonth: root.nextMonth()
    }
}
