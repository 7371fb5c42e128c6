import QtQuick
import QtQuick.Controls.Basic

// One line of the performance test's results: a mode name and four scores, or, as the header,
// an empty first cell and the column captions. Texts are shown unchanged and may spill over.
Item {
    id: root

    property string name: ""
    property string dbScore: ""
    property string calcScore: ""
    property string listScore: ""
    property string fullScore: ""
    property bool isHeader: false

    function reset() {
        dbScore = "0"
        calcScore = "0"
        listScore = "0"
        fullScore = "0"
    }

    width: parent ? parent.width : 0
    height: DpiSettings.scaling(32)

    component Cell: Label {
        height: DpiSettings.scaling(32)
        color: Theme.colorTextSecondary
        font.pixelSize: DpiSettings.fontScaling(14)
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
        elide: Text.ElideNone
        textFormat: Text.PlainText
    }

    Row {
        width: root.width
        height: root.height
        spacing: DpiSettings.scaling(43)

        Cell {
            objectName: "devicetest.name"
            width: DpiSettings.scaling(120)
            horizontalAlignment: Text.AlignLeft
            text: root.name
            visible: !root.isHeader
        }

        Item {
            objectName: "devicetest.empty"
            width: DpiSettings.scaling(120)
            height: DpiSettings.scaling(32)
            visible: root.isHeader
        }

        Cell {
            objectName: "devicetest.db"
            width: DpiSettings.scaling(70)
            text: root.dbScore
        }

        Cell {
            objectName: "devicetest.calc"
            width: DpiSettings.scaling(70)
            text: root.calcScore
        }

        Cell {
            objectName: "devicetest.list"
            width: DpiSettings.scaling(70)
            text: root.listScore
        }

        Cell {
            objectName: "devicetest.full"
            width: DpiSettings.scaling(70)
            text: root.fullScore
        }
    }
}
