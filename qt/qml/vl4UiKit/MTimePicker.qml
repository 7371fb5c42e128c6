pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic

// A time of day typed as hh:mm:ss, or turned on a tumbler in a modal popup
// and taken only on "Сохранить".
VLTextInput {
    id: root

    property var backgroundItem: null
    property date currentTime: new Date()
    readonly property bool editing: textField.activeFocus
    property alias tumblerPopup: timePopup

    signal dateInputed()
    signal datePicked(var date)

    function upateCurrentTime() {
        currentTime = new Date()
        tumbler.hoursIndex = currentTime.getHours()
        tumbler.minutesIndex = currentTime.getMinutes()
        tumbler.secondsIndex = currentTime.getSeconds()
    }

    afterIcon: Theme.isDark ? "qrc:/vl4uikit/icons/clock-white.svg" : "qrc:/vl4uikit/icons/clock-gray.svg"
    backgroundColor: Theme.colorBackgroundSecondary
    inputMask: "99:99:99;_"
    textField.inputMethodHints: Qt.ImhDigitsOnly

    Component.onCompleted: text = Qt.formatDateTime(currentTime, "hh:mm:ss")

    onCurrentTimeChanged: {
        if (!editing)
            text = Qt.formatDateTime(currentTime, "hh:mm:ss")
    }

    onTextChanged: {
        if (!editing)
            return
        const parts = text.split(":")
        const hour = parseInt(parts[0], 10)
        const minute = parseInt(parts[1], 10)
        const second = parseInt(parts[2], 10)
        if (hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59) {
            currentTime = new Date(currentTime.getFullYear(), currentTime.getMonth(), currentTime.getDate(),
                                   hour, minute, second, 0)
            tumbler.hoursIndex = hour
            tumbler.minutesIndex = minute
            tumbler.secondsIndex = second
            dateInputed()
            isError = false
        } else {
            isError = true
        }
    }

    onAfterIconClicked: timePopup.open()

    Popup {
        id: timePopup
        parent: Overlay.overlay
        modal: true
        dim: true
        closePolicy: Popup.NoAutoClose
        padding: 0
        width: DpiSettings.scaling(290)
        height: DpiSettings.scaling(390)
        x: ((parent ? parent.width : 0) - width) / 2
        y: ((parent ? parent.height : 0) - height) / 2

        Overlay.modal: Rectangle {
            color: "#AA000000"
            DialogBlur {
                source: root.backgroundItem
            }
        }

        background: Rectangle {
            color: "transparent"
        }

        // Each opening shows the picker's own time; an unsaved turn is dropped.
        onOpened: {
            tumbler.hoursIndex = root.currentTime.getHours()
            tumbler.minutesIndex = root.currentTime.getMinutes()
            tumbler.secondsIndex = root.currentTime.getSeconds()
        }

        contentItem: Column {
            id: popupColumn
            width: timePopup.width
            height: timePopup.height
            spacing: 0

            VLTumbler {
                id: tumbler
                border.width: 0
                width: popupColumn.width
                height: DpiSettings.scaling(290)
            }

            Rectangle {
                id: buttonBar
                color: Theme.colorBackgroundBasic
                width: popupColumn.width
                height: DpiSettings.scaling(90)
                radius: DpiSettings.scaling(12)

                Row {
                    id: buttonRow
                    x: DpiSettings.scaling(24)
                    y: (buttonBar.height - height) / 2
                    width: buttonBar.width - DpiSettings.scaling(48)
                    height: DpiSettings.scaling(40)

                    TextButton {
                        objectName: "timepicker.cancel_button"
                        size: "s"
                        type: "clear-white"
                        text: qsTr("Отмена")
                        width: buttonRow.width / 2
                        onClicked: timePopup.close()
                    }

                    TextButton {
                        objectName: "timepicker.save_button"
                        size: "s"
                        type: "secondary"
                        text: qsTr("Сохранить")
                        width: buttonRow.width / 2
                        onClicked: {
                            const t = new Date(root.currentTime.getTime())
                            t.setHours(tumbler.hoursIndex, tumbler.minutesIndex, tumbler.secondsIndex)
                            root.currentTime = t
                            root.datePicked(t)
                            timePopup.close()
                        }
                    }
                }
            }
        }
    }
}
