pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import vl4UiKit

// One section of a shift report: the title with the section total (or the column captions), a
// line per payment kind and, for a section in columns, a closing line of column totals.
// Children given by the user follow these lines.
Column {
    id: root

    property string title: ""
    property int totalMoney: 0
    property bool visibleTotal: true
    property string currency: ""
    property var payments: []
    property var columns: []
    property var totals: []

    readonly property bool hasColumns: !!root.columns && root.columns.length > 0
    readonly property real valueWidth: Math.min(root.width * 0.16, DpiSettings.scaling(72))

    width: parent ? parent.width : 0

    Item {
        objectName: "shiftpaymentcategory.header"
        width: root.width
        height: DpiSettings.scaling(36)

        Label {
            objectName: "shiftpaymentcategory.title"
            width: Math.max(0, parent.width - headerRight.width)
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(14)
            font.weight: Font.Bold
        }

        Row {
            id: headerRight
            anchors.right: parent.right
            height: parent.height

            Row {
                objectName: "shiftpaymentcategory.total"
                visible: !root.hasColumns && root.visibleTotal
                height: parent.height
                spacing: 5

                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: UiUtils.formatMoney(root.totalMoney)
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(14)
                    font.weight: Font.Bold
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.currency
                    textFormat: Text.PlainText
                    color: Theme.colorTextDisable
                    font.pixelSize: DpiSettings.fontScaling(14)
                    font.weight: Font.Bold
                }
            }

            Repeater {
                objectName: "shiftpaymentcategory.captions"
                model: root.hasColumns ? root.columns : []
                delegate: Label {
                    required property var modelData
                    anchors.verticalCenter: parent.verticalCenter
                    width: root.valueWidth
                    horizontalAlignment: Text.AlignRight
                    text: modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.colorTextSecondary
                    font.pixelSize: DpiSettings.fontScaling(11)
                }
            }
        }
    }

    Repeater {
        objectName: "shiftpaymentcategory.lines"
        model: root.payments ? root.payments : []
        delegate: Item {
            id: line
            required property var model
            // The entry itself when the lines are a plain array, its roles when they are a list model.
            readonly property var modelData: line.model.modelData !== undefined ? line.model.modelData : line.model
            readonly property bool hasIcon: !!line.modelData.src
            width: root.width
            height: DpiSettings.scaling(32)

            Row {
                height: parent.height
                spacing: 12

                Image {
                    objectName: "shiftpaymentcategory.icon"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: line.hasIcon
                    width: DpiSettings.scaling(20)
                    height: DpiSettings.scaling(20)
                    sourceSize: Qt.size(width, height)
                    source: line.hasIcon ? line.modelData.src : ""
                }

                Label {
                    objectName: "shiftpaymentcategory.name"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, line.width - lineRight.width - (line.hasIcon ? DpiSettings.scaling(20) + 12 : 0))
                    text: line.modelData.name !== undefined ? line.modelData.name : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(13)
                }
            }

            Row {
                id: lineRight
                anchors.right: parent.right
                height: parent.height

                Row {
                    visible: !root.hasColumns
                    height: parent.height
                    spacing: 5

                    Label {
                        objectName: "shiftpaymentcategory.amount"
                        anchors.verticalCenter: parent.verticalCenter
                        text: UiUtils.formatMoney(line.modelData.total !== undefined ? line.modelData.total : 0)
                        color: Theme.colorTextPrimary
                        font.pixelSize: DpiSettings.fontScaling(13)
                        font.weight: Font.Bold
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.currency
                        textFormat: Text.PlainText
                        color: Theme.colorTextDisable
                        font.pixelSize: DpiSettings.fontScaling(13)
                        font.weight: Font.Bold
                    }
                }

                Repeater {
                    model: root.hasColumns && line.modelData.values ? line.modelData.values : []
                    delegate: Label {
                        required property var modelData
                        objectName: "shiftpaymentcategory.value"
                        anchors.verticalCenter: parent.verticalCenter
                        width: root.valueWidth
                        horizontalAlignment: Text.AlignRight
                        text: UiUtils.formatMoney(modelData)
                        color: Theme.colorTextPrimary
                        font.pixelSize: DpiSettings.fontScaling(12)
                    }
                }
            }
        }
    }

    Item {
        objectName: "shiftpaymentcategory.totals"
        visible: root.hasColumns && !!root.totals && root.totals.length > 0
        width: root.width
        height: visible ? DpiSettings.scaling(32) : 0

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Итого")
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(13)
            font.weight: Font.Bold
        }

        Row {
            anchors.right: parent.right
            height: parent.height

            Repeater {
                model: root.hasColumns && root.totals ? root.totals : []
                delegate: Label {
                    required property var modelData
                    anchors.verticalCenter: parent.verticalCenter
                    width: root.valueWidth
                    horizontalAlignment: Text.AlignRight
                    text: UiUtils.formatMoney(modelData)
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(12)
                    font.weight: Font.Bold
                }
            }
        }
    }
}
