import QtQuick
import QtQuick.Controls
import vl4UiKit
import vl4App

// One row of the division list: a position with its quantity, amount and whether it is chosen to
// move. The row never changes the choice itself: a touch only reports `clicked`, and the check box
// follows the model once the page's controller has handled it.
Rectangle {
    id: root

    required property string name
    required property string quantityText
    required property int amount
    required property bool isSelected
    required property bool isPriceHighlighted
    required property var modifierChips
    required property bool hasChips
    required property bool hasBadges
    required property string rrStatus
    required property string tspiotStatus
    required property string lmchzStatus
    required property string oismStatus

    property string currency: ""
    property bool isLast: false

    signal clicked()

    color: "transparent"
    width: parent ? parent.width : 0
    height: content.height + DpiSettings.scaling(24)

    Rectangle {
        objectName: "divideorderpage.row_divider"
        y: root.height - 1
        width: root.width
        height: 1
        color: Theme.colorDivider
        visible: !root.isLast
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }

    Column {
        id: content
        x: DpiSettings.scaling(12)
        y: DpiSettings.scaling(12)
        width: root.width - DpiSettings.scaling(24)
        spacing: DpiSettings.scaling(8)

        // The figures stand beside the name while its widest word fits there, else under it, so
        // that a name breaks only between its words.
        Item {
            id: topLine

            readonly property real figuresWidth: quantityLabel.implicitWidth + DpiSettings.scaling(16) + amountLabel.implicitWidth
            readonly property real figuresHeight: Math.max(quantityLabel.height, amountLabel.height)
            readonly property real figuresRoom: width - check.width - DpiSettings.scaling(12)
            readonly property bool figuresBeside: UiUtils.widestWord(root.name, nameMetrics)
                                                  <= figuresRoom - figuresWidth - DpiSettings.scaling(12)
            readonly property real figuresY: figuresBeside ? 0 : nameLabel.height + DpiSettings.scaling(4)
            readonly property real figuresLineHeight: figuresBeside ? height : figuresHeight

            width: parent.width
            height: figuresBeside ? Math.max(nameLabel.height, check.height)
                                  : Math.max(figuresY + figuresHeight, check.height)

            FontMetrics {
                id: nameMetrics
                font: nameLabel.font
            }

            VLCheckBox {
                id: check
                objectName: "divideorderpage.row_check"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                padding: 0
                checkable: false
                checked: root.isSelected
                text: ""
                onClicked: root.clicked()
            }

            Label {
                id: amountLabel
                objectName: "divideorderpage.row_amount"
                anchors.right: check.left
                anchors.rightMargin: DpiSettings.scaling(12)
                y: topLine.figuresY + (topLine.figuresLineHeight - height) / 2
                text: UiUtils.formatMoney(root.amount) + " " + root.currency
                textFormat: Text.PlainText
                color: root.isPriceHighlighted ? Theme.colorGreen : Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(14)
                font.weight: Font.DemiBold
            }

            Label {
                id: quantityLabel
                objectName: "divideorderpage.row_quantity"
                anchors.right: amountLabel.left
                anchors.rightMargin: DpiSettings.scaling(16)
                y: topLine.figuresY + (topLine.figuresLineHeight - height) / 2
                text: root.quantityText
                textFormat: Text.PlainText
                color: Theme.colorTextSecondary
                font.pixelSize: DpiSettings.fontScaling(12)
            }

            Label {
                id: nameLabel
                objectName: "divideorderpage.row_name"
                width: topLine.figuresBeside ? topLine.figuresRoom - topLine.figuresWidth - DpiSettings.scaling(12)
                                             : topLine.figuresRoom
                y: topLine.figuresBeside ? (topLine.height - height) / 2 : 0
                text: root.name
                textFormat: Text.PlainText
                // A name too long for its room takes further lines.
                wrapMode: Text.Wrap
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(14)
            }
        }

        Loader {
            objectName: "divideorderpage.row_badges"
            active: root.hasBadges
            visible: active
            width: parent.width

            sourceComponent: Flow {
                width: parent ? parent.width : 0
                spacing: DpiSettings.scaling(8)

                Repeater {
                    model: Utils.chzCheckBadges(root.rrStatus, root.tspiotStatus, root.lmchzStatus, root.oismStatus)

                    MarkirovkaBadge {
                        required property var modelData
                        beforeText: modelData.label
                        oism: modelData.oism
                        status: modelData.status
                    }
                }
            }
        }

        Loader {
            objectName: "divideorderpage.row_chips"
            active: root.hasChips
            visible: active
            width: parent.width

            sourceComponent: Flow {
                width: parent ? parent.width : 0
                spacing: DpiSettings.scaling(6)

                Repeater {
                    model: root.modifierChips

                    VLBadge {
                        required property var modelData
                        size: "m"
                        type: "info"
                        text: modelData
                    }
                }
            }
        }
    }
}
