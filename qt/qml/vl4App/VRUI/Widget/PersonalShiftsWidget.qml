pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import vl4UiKit
import vl4App

// The card of a personal shift's report with the button that opens or closes the waiter's
// personal shift. It only shows what it is given and reports presses.
Rectangle {
    id: root

    required property int amountReceipt
    required property int countOrder
    required property int countReceipt
    required property string currency
    required property bool enabledOpenClosePersonalShift
    required property bool isClosedShift
    required property bool isOpenPersonalShift
    required property var shiftStatistic
    required property var statsPaymentViewModel
    required property bool visibleStatsView

    signal closeShiftClicked()
    signal openShiftClicked()
    signal printClicked()

    // Seconds since the epoch as "dd MMM hh:mm"; no time gives an empty text.
    function formatTime(seconds) {
        if (seconds === undefined || seconds === null || seconds === "")
            return ""
        const date = new Date(Number(seconds) * 1000)
        return isNaN(date.getTime()) ? "" : date.toLocaleString(Qt.locale(), "dd MMM hh:mm")
    }

    function statistic(key) {
        return root.shiftStatistic && root.shiftStatistic[key] !== undefined && root.shiftStatistic[key] !== null
               ? root.shiftStatistic[key] : undefined
    }

    color: Theme.colorBackgroundSecondary
    radius: DpiSettings.scaling(12)
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    Label {
        objectName: "shift.title"
        x: DpiSettings.scaling(8)
        y: DpiSettings.scaling(24)
        width: printButton.x - x - DpiSettings.scaling(8)
        visible: root.visibleStatsView
        text: qsTr("Личная смена №%1").arg(root.statistic("number") !== undefined ? root.statistic("number") : "")
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(16)
        font.weight: Font.DemiBold
    }

    ImageButton {
        id: printButton
        objectName: "shift.print_button"
        size: "xs"
        type: "primary-blue"
        source: "qrc:/icons/printer-white.svg"
        x: root.width - width - DpiSettings.scaling(8)
        y: DpiSettings.scaling(24)
        visible: root.visibleStatsView
        onClicked: root.printClicked()
    }

    Flickable {
        id: body
        objectName: "shift.body"
        x: DpiSettings.scaling(8)
        y: DpiSettings.scaling(68)
        width: root.width - DpiSettings.scaling(16)
        height: Math.max(0, personalButton.y - y - DpiSettings.scaling(8))
        visible: root.visibleStatsView
        clip: true
        bottomMargin: DpiSettings.scaling(20)
        contentHeight: reportColumn.height
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick

        Column {
            id: reportColumn
            width: body.width
            spacing: DpiSettings.scaling(16)

            // A third of the card is too narrow for a whole caption or time at the larger fonts:
            // the fields of this row and of the figures below break their lines between words, and
            // keep a blank at their right so that neighbouring texts never run into one.
            Row {
                width: parent.width

                VLTitleValueText {
                    objectName: "shift.created_at"
                    width: parent.width / 3
                    rightPadding: DpiSettings.scaling(8)
                    // Alone in its row, the opening time runs on to the free thirds.
                    wrapMode: root.isClosedShift ? Text.Wrap : Text.NoWrap
                    title: qsTr("Открытие смены")
                    value: root.formatTime(root.statistic("created_at"))
                }

                VLTitleValueText {
                    objectName: "shift.closed_at"
                    width: parent.width / 3
                    rightPadding: DpiSettings.scaling(8)
                    wrapMode: Text.Wrap
                    visible: root.isClosedShift
                    title: qsTr("Закрытие смены")
                    value: root.formatTime(root.statistic("closed_at"))
                }
            }

            VLTitleValueText {
                objectName: "shift.created_by"
                width: parent.width
                title: qsTr("Смену открыл")
                value: root.statistic("created_by") !== undefined ? String(root.statistic("created_by")) : ""
            }

            // The three figures, a third of the card each, keep their tops in line when one of
            // them breaks over lines.
            RowLayout {
                width: parent.width
                spacing: 0

                VLTitleValueText {
                    objectName: "shift.revenue"
                    Layout.preferredWidth: parent.width / 3
                    Layout.alignment: Qt.AlignTop
                    rightPadding: DpiSettings.scaling(8)
                    wrapMode: Text.Wrap
                    title: qsTr("Выручка")
                    value: UiUtils.formatMoney(root.amountReceipt)
                }

                VLTitleValueText {
                    objectName: "shift.receipts"
                    Layout.preferredWidth: parent.width / 3
                    Layout.alignment: Qt.AlignTop
                    rightPadding: DpiSettings.scaling(8)
                    wrapMode: Text.Wrap
                    title: qsTr("Всего чеков")
                    value: String(root.countReceipt)
                }

                VLTitleValueText {
                    objectName: "shift.orders"
                    Layout.preferredWidth: parent.width / 3
                    Layout.alignment: Qt.AlignTop
                    rightPadding: DpiSettings.scaling(8)
                    wrapMode: Text.Wrap
                    title: qsTr("Открыто заказов")
                    value: String(root.countOrder)
                }
            }

            Column {
                objectName: "shift.sections"
                width: parent.width
                spacing: 10

                Repeater {
                    model: root.statsPaymentViewModel
                    delegate: ShiftPaymentCategory {
                        id: section
                        required property var nameRole
                        required property var paymentRole
                        required property var totalMoneyRole
                        required property var visibleTotalRole
                        required property var columnsRole
                        required property var totalsRole

                        width: parent ? parent.width : 0
                        columns: section.columnsRole
                        currency: root.currency
                        payments: section.paymentRole
                        title: section.nameRole !== undefined ? section.nameRole : ""
                        totalMoney: section.totalMoneyRole !== undefined ? section.totalMoneyRole : 0
                        totals: section.totalsRole
                        visibleTotal: section.visibleTotalRole

                        VLDivider {
                            width: section.width
                            height: DpiSettings.scaling(17)
                        }
                    }
                }
            }
        }
    }

    TextButton {
        id: personalButton
        objectName: "shift.personal_button"
        x: DpiSettings.scaling(8)
        width: root.width - DpiSettings.scaling(16)
        y: root.height - height - DpiSettings.scaling(8)
        size: "l"
        // At the small scales with the larger fonts the caption is wider than the card: shortened
        // with an ellipsis it stays inside the button instead of running past both its edges. It
        // may use the button's whole width short of its rounded corners before it is shortened.
        elideText: true
        horizontalPadding: personalButton.radius
        visible: root.enabledOpenClosePersonalShift
        text: root.isOpenPersonalShift ? qsTr("Закрыть личную смену") : qsTr("Открыть личную смену")
        type: root.isOpenPersonalShift ? "attention" : "secondary"
        onClicked: {
            if (root.isOpenPersonalShift)
                root.closeShiftClicked()
            else
                root.openShiftClicked()
        }
    }
}
