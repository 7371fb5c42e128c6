import QtQuick
import QtQuick.Controls
import vl4UiKit
import vl4App

// The waiter's personal shift: its report, opening and closing it, and the X report, which the
// hub prints. The figures follow the shift page controller; the page only runs the requests.
Page {
    id: page
    objectName: "shiftpage"

    property var envModel: AppCore.qmlEnv
    property string orderTitle: qsTr("Личная смена")
    property var pageModel: AppCore.shiftPage

    signal headerButtonClicked()
    signal lockClicked()

    // The moment of an answer: the seconds the flow answered with, else the time it answered.
    function momentText(body) {
        const seconds = (typeof body === "number" || (typeof body === "string" && body.trim() !== ""))
                        ? Number(body) : NaN
        const moment = isFinite(seconds) && seconds > 0 ? new Date(seconds * 1000) : new Date()
        return moment.toLocaleString(Qt.locale(), "dd MMMM hh:mm")
    }

    // The card's requests hold it until they answer (the hub's at the latest when its time is up), so
    // one tap never opens, closes or prints twice.
    function runPersonalShiftFlow(name, successText) {
        if (page.pageModel.pageLock.held)
            return
        page.pageModel.pageLock.dispatch(name, {}, function (err, body) {
            if (err) {
                UiUtils.showErrorDialog(page, err, body)
                return
            }
            UiUtils.showSuccessDialog(page, successText.arg(page.momentText(body)), "", function () {})
        })
    }

    function printXReport() {
        if (page.pageModel.pageLock.held)
            return
        page.pageModel.pageLock.remoteDispatch("print_x_report", {"shift_uuid": page.pageModel.personalReportShiftUuid},
                                               function (err, body) {
            if (err)
                UiUtils.showErrorDialog(page, err, body)
            else
                UiUtils.showSuccessDialog(page, qsTr("X отчёт напечатан"), "", function () {})
        })
    }

    background: Rectangle {
        color: Theme.colorBackgroundPrimary
    }

    HeaderWidget {
        id: header
        x: DpiSettings.scaling(8)
        y: DpiSettings.scaling(8)
        width: page.width - DpiSettings.scaling(16)
        imageSorce: "qrc:/icons/burger-white.svg"
        lockVisible: true
        titleText: page.orderTitle
        onClicked: page.headerButtonClicked()
        onLockClicked: page.lockClicked()
    }

    PersonalShiftsWidget {
        objectName: "shiftpage.personal_shift"
        x: DpiSettings.scaling(8)
        y: header.y + header.height + DpiSettings.scaling(8)
        width: page.width - DpiSettings.scaling(16)
        height: page.height - y - DpiSettings.scaling(8)
        enabled: !page.pageModel.pageLock.held

        amountReceipt: page.pageModel.personalRevenue
        countOrder: page.pageModel.personalOrderCount
        countReceipt: page.pageModel.personalReceiptCount
        currency: page.envModel.currency
        enabledOpenClosePersonalShift: !page.pageModel.isClosedShift && page.pageModel.userAccessOpenPersonalShift
        isClosedShift: page.pageModel.isClosedPersonalReportShift
        isOpenPersonalShift: page.pageModel.isOpenPersonalShift
        shiftStatistic: page.pageModel.personalShiftStatistic
        statsPaymentViewModel: page.pageModel.statsPaymentViewModel
        visibleStatsView: page.pageModel.visiblePersonalReport

        onOpenShiftClicked: page.runPersonalShiftFlow("open_personal_shift", qsTr("Личная смена открыта %1"))
        onCloseShiftClicked: page.runPersonalShiftFlow("close_personal_shift", qsTr("Личная смена закрыта %1"))
        onPrintClicked: page.printXReport()
    }

    Component.onCompleted: page.pageModel.enabled()
    Component.onDestruction: page.pageModel.disabled()
}
