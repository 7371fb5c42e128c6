import QtQuick
import QtQuick.Controls.Basic

// Time of day set with wrapping counters for hours, minutes and optionally seconds. Only the
// user's arrow taps are reported; the user writes the values back.
Rectangle {
    id: root

    property int hoursValue: 0
    property int minutesValue: 0
    property int secondsValue: 0
    property bool visibleSeconds: false

    signal hoursChanged(int hour)
    signal minutesChanged(int min)
    signal secondsChanged(int sec)

    // A tap assigns a counter's value directly; values written from outside keep reaching the
    // counters after that.
    onHoursValueChanged: hoursCounter.value = hoursValue
    onMinutesValueChanged: minutesCounter.value = minutesValue
    onSecondsValueChanged: secondsCounter.value = secondsValue

    width: DpiSettings.scaling(278)
    height: DpiSettings.scaling(108)
    radius: DpiSettings.scaling(12)
    color: Theme.colorBackgroundBasic
    border.width: DpiSettings.lineScaling(1)
    border.color: Theme.colorStrokeDark

    component Colon: Label {
        width: DpiSettings.scaling(4)
        height: DpiSettings.scaling(20)
        y: row.height / 2 - height / 2 + 6
        text: ":"
        color: Theme.colorTextSecondary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: DpiSettings.fontScaling(16)
    }

    Row {
        id: row
        objectName: "row"
        y: DpiSettings.scaling(4)
        x: root.width / 2 - width / 2
        spacing: DpiSettings.scaling(20)

        VLSpinCounter {
            id: hoursCounter
            objectName: "hours"
            from: 0
            to: 23
            value: root.hoursValue
            onValueChanged: {
                if (value !== root.hoursValue)
                    root.hoursChanged(value);
            }
        }

        Colon {}

        VLSpinCounter {
            id: minutesCounter
            objectName: "minutes"
            from: 0
            to: 59
            value: root.minutesValue
            onValueChanged: {
                if (value !== root.minutesValue)
                    root.minutesChanged(value);
            }
        }

        Colon {
            visible: root.visibleSeconds
        }

        VLSpinCounter {
            id: secondsCounter
            objectName: "seconds"
            from: 0
            to: 59
            value: root.secondsValue
            visible: root.visibleSeconds
            onValueChanged: {
                if (value !== root.secondsValue)
                    root.secondsChanged(value);
            }
        }
    }
}
