import QtQuick
import QtQuick.Controls.Basic

// A month calendar for picking one day strictly between two limits, with month and year views.
Rectangle {
    id: root

    property date currentDate
    readonly property int currentDay: isValidDate(currentDate) ? currentDate.getDate() : 0
    readonly property int currentMonth: isValidDate(currentDate) ? currentDate.getMonth() : 0
    readonly property int currentYear: isValidDate(currentDate) ? currentDate.getFullYear() : 0
    property int currentIndex: 0
    property bool enableTime: false
    property date minimumDate
    property date maximumDate
    readonly property double minimumMs: isValidDate(minimumDate) ? minimumDate.getTime() : NaN
    readonly property double maximumMs: isValidDate(maximumDate) ? maximumDate.getTime() : NaN

    readonly property alias currentGrid: viewLoader.currentGrid
    readonly property alias monthModel: monthModel

    signal datePicked(var data)
    signal nextMonth()
    signal prevMonth()

    function isValidDate(value) {
        return value instanceof Date && !isNaN(value.getTime())
    }

    function isAvailableDate(date) {
        return isAvailableMs(date.getTime())
    }

    function isAvailableMs(ms) {
        return ms > minimumMs && ms < maximumMs
    }

    // Keeps the page within the months that the model holds.
    function clampIndex(index) {
        return Math.max(0, Math.min(index, monthModel.count - 1))
    }

    function openPage(date) {
        if (!isValidDate(date) || monthModel.count === 0)
            return
        const first = new Date(monthModel.yearAt(0), monthModel.monthAt(0), 1)
        currentIndex = clampIndex((date.getFullYear() - first.getFullYear()) * 12 + (date.getMonth() - first.getMonth()))
    }

    // A new year or month for the marked date: the day stays within the new month
    // (31 January moved to February is 28 or 29 February, not 3 March).
    function withYearMonth(year, month) {
        const date = new Date(currentDate.getTime())
        const lastDay = new Date(year, month + 1, 0).getDate()
        date.setDate(1)
        date.setFullYear(year)
        date.setMonth(month)
        date.setDate(Math.min(currentDate.getDate(), lastDay))
        return date
    }

    function calculateYearModel(minDate, maxDate) {
        const pages = []
        if (!isValidDate(minDate) || !isValidDate(maxDate))
            return pages
        const a = minDate.getFullYear()
        const b = maxDate.getFullYear()
        for (let i = a; i <= b; i += 12) {
            const last = Math.min(i + 11, b)
            const years = []
            for (let y = i; y <= last; ++y)
                years.push(y)
            pages.push({ text: i === b ? qsTr("%1").arg(b) : qsTr("%1-%2").arg(i).arg(last), model: years })
        }
        return pages
    }

    function pick(date) {
        currentDate = date
        datePicked(currentDate)
        if (!enableTime)
            currentDate = new Date()
    }

    onCurrentDateChanged: openPage(currentDate)

    width: DpiSettings.scaling(276)
    height: DpiSettings.scaling(302)
    radius: DpiSettings.scaling(12)
    color: Theme.colorBackgroundSecondary
    border.width: 1
    border.color: Theme.colorStrokeDark

    CalendarModel {
        id: monthModel
        from: root.minimumDate
        to: root.maximumDate
    }

    component HeaderRow: Row {
        id: header
        property alias caption: captionLabel.text
        property alias captionArea: captionArea
        property string backSource
        property string forwardSource
        property int forwardRotation: 0
        signal back()
        signal forward()
        height: DpiSettings.scaling(64)
        topPadding: DpiSettings.scaling(16)
        spacing: (width - DpiSettings.scaling(160)) / 2

        ImageButton {
            objectName: "vlcalendar.back"
            size: "xs"
            type: "primary"
            source: header.backSource
            onClicked: header.back()
        }

        Label {
            id: captionLabel
            objectName: "vlcalendar.caption"
            width: DpiSettings.scaling(96)
            height: DpiSettings.scaling(40)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.bold: true
            font.pixelSize: DpiSettings.fontScaling(16)
            color: Theme.colorTextPrimary
            MouseArea {
                id: captionArea
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
            }
        }

        ImageButton {
            objectName: "vlcalendar.forward"
            size: "xs"
            type: "primary"
            source: header.forwardSource
            rotation: header.forwardRotation
            onClicked: header.forward()
        }
    }

    Loader {
        id: viewLoader
        property string currentGrid: "days"
        x: DpiSettings.scaling(20)
        width: root.width - DpiSettings.scaling(40)
        height: root.height - DpiSettings.scaling(32)
        sourceComponent: currentGrid === "days" ? daysView : currentGrid === "months" ? monthsView
                       : currentGrid === "years" ? yearsView : null
    }

    Component {
        id: daysView
        Column {
            objectName: "vlcalendar.days_view"
            property alias list: monthList
            width: viewLoader.width
            height: viewLoader.height

            HeaderRow {
                width: parent.width
                backSource: Theme.isDark ? "qrc:/vl4uikit/icons/arrow-back-white.svg" : "qrc:/vl4uikit/icons/arrow-back-gray.svg"
                forwardSource: backSource
                forwardRotation: 180
                caption: monthModel.count > 0
                    ? UiUtils.getMonthName(monthModel.monthAt(root.currentIndex)) + " " + monthModel.yearAt(root.currentIndex)
                    : ""
                captionArea.onClicked: viewLoader.currentGrid = "months"
                onBack: if (root.currentIndex > 0) root.currentIndex -= 1
                onForward: if (root.currentIndex < monthModel.count - 1) root.currentIndex += 1
            }

            DayOfWeekRow {
                width: parent.width
                height: DpiSettings.scaling(32)
                spacing: 2
                topPadding: 0
                delegate: Item {
                    id: dayName
                    required property string shortName
                    implicitWidth: (parent ? parent.width : 0) / 7
                    Label {
                        width: (viewLoader.width - 12) / 7
                        height: DpiSettings.scaling(32)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.bold: false
                        font.pixelSize: DpiSettings.fontScaling(14)
                        color: Theme.colorTextPrimary
                        text: UiUtils.capitalize(dayName.shortName)
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.colorStrokeDark
            }

            ListView {
                id: monthList
                objectName: "vlcalendar.month_list"
                property int prevIndex: 0
                width: parent.width
                height: parent.height - DpiSettings.scaling(68)
                model: monthModel
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                highlightMoveDuration: 1
                highlightMoveVelocity: -1
                cacheBuffer: 0
                clip: true
                spacing: 10
                currentIndex: root.currentIndex

                Component.onCompleted: prevIndex = currentIndex
                onCurrentIndexChanged: {
                    root.currentIndex = currentIndex
                    if (currentIndex < prevIndex)
                        root.prevMonth()
                    else if (currentIndex > prevIndex)
                        root.nextMonth()
                    prevIndex = currentIndex
                }

                delegate: MonthGrid {
                    id: grid
                    required property var model
                    width: monthList.width
                    height: monthList.height
                    month: model.month
                    year: model.year
                    spacing: 2

                    delegate: Label {
                        id: day
                        required property var model
                        readonly property bool available: root.isAvailableDate(model.date)
                        readonly property bool equalsCurrentDate: model.day === root.currentDay
                            && model.month === root.currentMonth && model.year === root.currentYear
                        readonly property bool ofPage: model.month === grid.month
                        readonly property real side: Math.min(width, height)
                        objectName: "vlcalendar.day_" + model.year + "_" + model.month + "_" + model.day
                        text: model.day
                        width: monthList.width / 7 - 2
                        height: monthList.height / 7
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: DpiSettings.fontScaling(14)
                        font.bold: false
                        color: !available ? Theme.colorTextDisable
                             : (ofPage || equalsCurrentDate) ? Theme.colorTextPrimary : Theme.colorTextSecondary
                        background: Rectangle {
                            x: (day.width - width) / 2
                            y: (day.height - height) / 2
                            width: day.side
                            height: day.side
                            radius: day.side / 2
                            color: day.equalsCurrentDate ? Theme.colorBrand : "transparent"
                            border.width: 1
                            border.color: dayArea.containsMouse ? Theme.colorBrand : "transparent"
                        }

                        MouseArea {
                            id: dayArea
                            x: (day.width - width) / 2
                            y: (day.height - height) / 2
                            width: day.side
                            height: day.side
                            hoverEnabled: true
                            enabled: day.available
                            cursorShape: day.available ? Qt.PointingHandCursor : Qt.ArrowCursor
                            onClicked: root.pick(day.model.date)
                        }
                    }
                }
            }
        }
    }

    Component {
        id: monthsView
        Column {
            objectName: "vlcalendar.months_view"
            width: viewLoader.width
            height: viewLoader.height

            HeaderRow {
                width: parent.width
                backSource: "qrc:/vl4uikit/icons/arrow-back-white.svg"
                forwardSource: "qrc:/vl4uikit/icons/arrow-forward-white.svg"
                caption: root.currentYear
                captionArea.onClicked: viewLoader.currentGrid = "years"
                onBack: {
                    if (root.currentYear - 1 >= root.minimumDate.getFullYear())
                        root.currentDate = root.withYearMonth(root.currentYear - 1, root.currentMonth)
                }
                onForward: {
                    if (root.currentYear + 1 <= root.maximumDate.getFullYear())
                        root.currentDate = root.withYearMonth(root.currentYear + 1, root.currentMonth)
                }
            }

            Grid {
                id: monthGrid
                columns: 3
                rows: 4
                width: parent.width
                height: parent.height - DpiSettings.scaling(64)

                Repeater {
                    model: [qsTr("Янв"), qsTr("Фев"), qsTr("Мар"), qsTr("Апр"), qsTr("Май"), qsTr("Июн"),
                            qsTr("Июл"), qsTr("Авг"), qsTr("Сен"), qsTr("Окт"), qsTr("Ноя"), qsTr("Дек")]
                    delegate: Label {
                        id: monthCell
                        required property string modelData
                        required property int index
                        objectName: "vlcalendar.month_" + index
                        width: monthGrid.width / 3
                        height: monthGrid.height / 4
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: DpiSettings.fontScaling(14)
                        color: Theme.colorTextPrimary
                        text: modelData
                        background: Rectangle {
                            y: monthCell.height / 2 - DpiSettings.scaling(18)
                            height: DpiSettings.scaling(36)
                            radius: DpiSettings.scaling(24)
                            color: Theme.colorBrand
                            visible: monthCell.index === root.currentMonth
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                root.currentDate = root.withYearMonth(root.currentYear, monthCell.index)
                                viewLoader.currentGrid = "days"
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: yearsView
        Column {
            id: yearsColumn
            objectName: "vlcalendar.years_view"
            readonly property var yearModel: root.calculateYearModel(root.minimumDate, root.maximumDate)
            property alias list: yearList
            width: viewLoader.width
            height: viewLoader.height

            HeaderRow {
                width: parent.width
                backSource: "qrc:/vl4uikit/icons/arrow-back-white.svg"
                forwardSource: "qrc:/vl4uikit/icons/arrow-forward-white.svg"
                caption: yearList.currentIndex >= 0 && yearList.currentIndex < yearsColumn.yearModel.length
                    ? yearsColumn.yearModel[yearList.currentIndex].text : ""
                captionArea.enabled: false
                onBack: if (yearList.currentIndex - 1 >= 0) yearList.currentIndex -= 1
                onForward: if (yearList.currentIndex + 1 < yearsColumn.yearModel.length) yearList.currentIndex += 1
            }

            ListView {
                id: yearList
                objectName: "vlcalendar.year_list"
                width: parent.width
                height: parent.height - DpiSettings.scaling(64)
                model: yearsColumn.yearModel
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                clip: true
                Component.onCompleted: currentIndex = yearsColumn.yearModel.length - 1

                delegate: Grid {
                    id: yearPage
                    required property var modelData
                    columns: 3
                    rows: 4
                    width: yearList.width
                    height: yearList.height

                    Repeater {
                        model: yearPage.modelData.model
                        delegate: Label {
                            id: yearCell
                            required property int modelData
                            objectName: "vlcalendar.year_" + modelData
                            width: yearPage.width / 3
                            height: yearPage.height / 4
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: DpiSettings.fontScaling(14)
                            color: Theme.colorTextPrimary
                            text: modelData
                            background: Rectangle {
                                y: yearCell.height / 2 - DpiSettings.scaling(18)
                                height: DpiSettings.scaling(36)
                                radius: DpiSettings.scaling(28)
                                color: Theme.colorBrand
                                visible: yearCell.modelData === root.currentYear
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: {
                                    root.currentDate = root.withYearMonth(yearCell.modelData, root.currentMonth)
                                    viewLoader.currentGrid = "months"
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
