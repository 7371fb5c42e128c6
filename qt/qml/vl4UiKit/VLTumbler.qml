import QtQuick
import QtQuick.Controls.Basic

// Time-of-day wheel: hours, minutes and seconds columns under their captions. The indexes are the
// numbers themselves; a tap on a number is reported, turning a column is not.
Rectangle {
    id: root

    property alias hoursIndex: hoursColumn.currentIndex
    property alias minutesIndex: minutesColumn.currentIndex
    property alias secondsIndex: secondsColumn.currentIndex

    signal hoursChanged(int hour)
    signal minutesChanged(int min)
    signal secondsChanged(int sec)

    width: DpiSettings.scaling(289)
    height: DpiSettings.scaling(294)
    radius: DpiSettings.scaling(12)
    color: Theme.colorBackgroundBasic
    border.width: 1
    border.color: Theme.colorStrokeDark

    component TimeColumn: Tumbler {
        id: column

        signal numberClicked(int index)

        implicitWidth: DpiSettings.scaling(36)
        delegate: Component {
            TumblerDelegate {
                currentIndex: column.currentIndex
                onPressed: column.forceActiveFocus()
                onClicked: {
                    column.currentIndex = index;
                    column.numberClicked(index);
                }
            }
        }
    }

    component Divider: Rectangle {
        width: 1
        height: columns.height
        color: Theme.colorStrokeDark
    }

    Column {
        width: DpiSettings.scaling(190)
        y: DpiSettings.scaling(18)
        x: root.width / 2 - width / 2

        Row {
            height: DpiSettings.scaling(36)
            spacing: DpiSettings.scaling(40)

            Repeater {
                model: [qsTr("Час"), qsTr("Мин"), qsTr("Сек")]

                Label {
                    required property string modelData
                    width: DpiSettings.scaling(36)
                    height: DpiSettings.scaling(36)
                    text: modelData
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(14)
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }

        Row {
            id: columns
            spacing: DpiSettings.scaling(20)

            TimeColumn {
                id: hoursColumn
                objectName: "hoursColumn"
                model: 24
                onNumberClicked: index => root.hoursChanged(index)
            }

            Divider {}

            TimeColumn {
                id: minutesColumn
                objectName: "minutesColumn"
                model: 60
                onNumberClicked: index => root.minutesChanged(index)
            }

            Divider {}

            TimeColumn {
                id: secondsColumn
                objectName: "secondsColumn"
                model: 60
                onNumberClicked: index => root.secondsChanged(index)
            }
        }
    }
}
