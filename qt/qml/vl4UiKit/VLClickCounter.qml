import QtQuick

// An inert spot that fires after a run of quick taps (a hidden menu's door).
MouseArea {
    id: root

    property int clickCount: 0
    property int clickCountRequired: 5
    property int maxClickInterval: 1000

    signal triggered()

    anchors.fill: parent

    onClicked: {
        clickCount += 1
        if (clickCount >= clickCountRequired) {
            clickCount = 0
            runTimer.stop()
            triggered()
        }
        runTimer.restart()
    }

    Timer {
        id: runTimer
        objectName: "vlclickcounter.timer"
        interval: root.maxClickInterval
        repeat: false
        onTriggered: root.clickCount = 0
    }
}
