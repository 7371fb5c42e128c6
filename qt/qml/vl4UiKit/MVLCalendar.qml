import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic

// A month calendar bounded by minimumDate and maximumDate (both excluded),
// with days, months and years grids.
Rectangle {
    id: root

    property date currentDate
    property int currentIndex: 0
    property bool enableTime: false
    property date maximumDate
    readonly property double maximumMs: maximumDate.getTime()
    property date minimumDate
    readonly property double minimumMs: minimumDate.getTime()
    property date selectedDate: currentDate
    readonly property int selectedDay: selectedDate.getDate()
    readonly property int selectedMonth: selectedDate.getMonth()
    readonly property int selectedYear: selectedDate.getFullYear()

    signal datePicked(var data)
    signal nextMonth()
    signal prevMonth()

    function isAvailableDate(date) {
        return isAvailableMs(date.getTime())
    }

    function isAvailableMs(ms) {
        return ms > minimumMs && ms < maximumMs
    }

    function openPage(date) {
        const from = monthModel.from
        const index = (date.getFullYear() - from.getFullYear()) * 12 + (date.getMonth() - from.getMonth())
        if (isNaN(index) || monthModel.count <= 0)
            return
        // A date outside the range opens its nearest page instead of a page
        // the model does not have.
        currentIndex = Math.max(0, Math.min(index, monthModel.count - 1))
    }

    // A new year or month keeps the day within that month: 31 January moved to
    // February becomes the 28th or 29th, never early March.
    function dateIn(year, month, source) {
        const lastDay = new Date(year, month + 1, 0).getDate()
        return new Date(year, month, Math.min(source.getDate(), lastDay),
                        source.getHours(), source.getMinutes(), source.getSeconds(), source.getMilliseconds())
    }

    color: Theme.colorBackgroundPrimary
    height: DpiSettings.scaling(332)
    width: parent ? parent.width : 0

    onCurrentDateChanged: openPage(currentDate)
    Component.onCompleted: openPage(currentDate)

    CalendarModel {
        id: monthModel
        from: root.minimumDate
        to: root.maximumDate
    }

    Loader {
        id: gridLoader
        objectName: "calendar.grid"
        property string currentGrid: "days"
        x: DpiSettings.scaling(9)
        y: 0
        // Never below zero: a month list narrower than nothing would build every month's page.
        width: Math.max(0, root.width - DpiSettings.scaling(16))
        height: Math.max(0, root.height - DpiSettings.scaling(32))
        sourceComponent: currentGrid === "days" ? daysGrid
                       : currentGrid === "months" ? monthsGrid
                       : currentGrid === "years" ? yearsGrid : null
    }

    component HeaderTitle: Label {
        width: DpiSettings.scaling(96)
        height: DpiSettings.scaling(40)
        color: Theme.colorTextPrimary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.bold: true
        font.pixelSize: DpiSettings.fontScaling(16)
    }

    Component {
        id: daysGrid
        Column {
            id: days
            spacing: 0

            Row {
                height: DpiSettings.scaling(64)
                topPadding: DpiSettings.scaling(16)
                spacing: (days.width - DpiSettings.scaling(160)) / 2

                ImageButton {
                    objectName: "calendar.days_back"
                    size: "xs"
                    type: "primary"
                    source: Theme.isDark ? "qrc:/vl4uikit/icons/arrow-back-white.svg"
                                         : "qrc:/vl4uikit/icons/arrow-back-gray.svg"
                    onClicked: {
                        if (root.currentIndex > 0)
                            root.currentIndex -= 1
                    }
                }

                HeaderTitle {
                    objectName: "calendar.days_title"
                    text: monthModel.count > 0
                          ? UiUtils.getMonthName(monthModel.monthAt(root.currentIndex)) + " "
                            + monthModel.yearAt(root.currentIndex)
                          : ""
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: gridLoader.currentGrid = "months"
                    }
                }

                ImageButton {
                    objectName: "calendar.days_forward"
                    size: "xs"
                    type: "primary"
                    rotation: 180
                    source: Theme.isDark ? "qrc:/vl4uikit/icons/arrow-back-white.svg"
                                         : "qrc:/vl4uikit/icons/arrow-back-gray.svg"
                    onClicked: {
                        if (root.currentIndex < monthModel.count - 1)
                            root.currentIndex += 1
                    }
                }
            }

            DayOfWeekRow {
                id: weekRow
                width: days.width
                height: DpiSettings.scaling(32)
                spacing: DpiSettings.scaling(2)
                // The row's whole height is its captions': the style's padding below would give
                // them a cell lower than they are, and at a small scale the text came out under it.
                topPadding: 0
                bottomPadding: 0
                locale: Qt.locale()
                delegate: Item {
                    id: weekDay
                    required property string shortName
                    width: (days.width - DpiSettings.scaling(12)) / 7
                    height: DpiSettings.scaling(32)
                    Label {
                        width: parent.width
                        height: DpiSettings.scaling(32)
                        text: UiUtils.capitalize(weekDay.shortName)
                        color: Theme.colorTextPrimary
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: DpiSettings.fontScaling(14)
                    }
                }
            }

            Rectangle {
                width: weekRow.width
                height: DpiSettings.lineScaling(1)
                color: Theme.colorStrokeDark
            }

            ListView {
                id: daysView
                objectName: "calendar.days_view"
                property int prevIndex: 0
                // The view settling on its first page while it is built is no page step.
                property bool completed: false
                orientation: ListView.Horizontal
                model: monthModel
                width: days.width
                height: days.height - DpiSettings.scaling(68)
                spacing: DpiSettings.scaling(10)
                clip: true
                cacheBuffer: 0
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                highlightMoveDuration: 1
                highlightMoveVelocity: -1
                currentIndex: root.currentIndex

                Component.onCompleted: {
                    prevIndex = currentIndex
                    completed = true
                }
                onCurrentIndexChanged: {
                    if (!completed)
                        return
                    root.currentIndex = currentIndex
                    if (currentIndex < prevIndex)
                        root.prevMonth()
                    else if (currentIndex > prevIndex)
                        root.nextMonth()
                    prevIndex = currentIndex
                }

                delegate: MonthGrid {
                    id: page
                    required property var model
                    month: model.month
                    year: model.year
                    width: daysView.width
                    height: daysView.height
                    spacing: DpiSettings.scaling(2)
                    locale: Qt.locale()

                    delegate: Label {
                        id: day
                        required property var model
                        readonly property bool equalsCurrentDate: model.day === root.selectedDay
                                                                  && model.month === root.selectedMonth
                                                                  && model.year === root.selectedYear
                        readonly property bool isAvailable: root.isAvailableMs(model.date.getTime())
                        readonly property real side: Math.min(width, height)
                        width: daysView.width / 7 - DpiSettings.scaling(2)
                        height: daysView.height / 7
                        text: model.day
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: DpiSettings.fontScaling(14)
                        color: !isAvailable ? Theme.colorTextDisable
                             : (model.month === page.month || equalsCurrentDate) ? Theme.colorTextPrimary
                             : Theme.colorTextSecondary

                        background: Rectangle {
                            x: (day.width - day.side) / 2
                            y: (day.height - day.side) / 2
                            width: day.side
                            height: day.side
                            radius: day.side / 2
                            color: day.equalsCurrentDate ? Theme.colorBrand : "transparent"
                            border.width: DpiSettings.lineScaling(1)
                            border.color: dayArea.containsMouse ? Theme.colorBrand : "transparent"
                        }

                        MouseArea {
                            id: dayArea
                            x: (day.width - day.side) / 2
                            y: (day.height - day.side) / 2
                            width: day.side
                            height: day.side
                            hoverEnabled: true
                            enabled: day.isAvailable
                            cursorShape: day.isAvailable ? Qt.PointingHandCursor : Qt.ArrowCursor
                            onClicked: {
                                root.selectedDate = day.model.date
                                root.currentDate = day.model.date
                                root.datePicked(root.selectedDate)
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: monthsGrid
        Column {
            id: months
            spacing: 0

            Row {
                id: monthsHeader
                height: DpiSettings.scaling(64)
                topPadding: DpiSettings.scaling(16)
                spacing: (months.width - DpiSettings.scaling(160)) / 2

                ImageButton {
                    objectName: "calendar.months_back"
                    size: "xs"
                    type: "primary"
                    source: "qrc:/vl4uikit/icons/arrow-back-white.svg"
                    onClicked: {
                        const year = root.currentDate.getFullYear() - 1
                        if (year >= root.minimumDate.getFullYear())
                            root.currentDate = root.dateIn(year, root.currentDate.getMonth(), root.currentDate)
                    }
                }

                HeaderTitle {
                    objectName: "calendar.months_title"
                    text: root.currentDate.getFullYear()
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: gridLoader.currentGrid = "years"
                    }
                }

                ImageButton {
                    objectName: "calendar.months_forward"
                    size: "xs"
                    type: "primary"
                    source: "qrc:/vl4uikit/icons/arrow-forward-white.svg"
                    onClicked: {
                        const year = root.currentDate.getFullYear() + 1
                        if (year <= root.maximumDate.getFullYear())
                            root.currentDate = root.dateIn(year, root.currentDate.getMonth(), root.currentDate)
                    }
                }
            }

            Grid {
                id: monthCells
                property int currentIndex: root.currentDate.getMonth()
                columns: 3
                rows: 4
                width: months.width
                height: months.height - monthsHeader.height

                Repeater {
                    model: [qsTr("Янв"), qsTr("Фев"), qsTr("Мар"), qsTr("Апр"), qsTr("Май"), qsTr("Июн"),
                            qsTr("Июл"), qsTr("Авг"), qsTr("Сен"), qsTr("Окт"), qsTr("Ноя"), qsTr("Дек")]
                    delegate: Label {
                        id: monthCell
                        required property int index
                        required property string modelData
                        readonly property bool isCurrent: index === monthCells.currentIndex
                        objectName: "calendar.month_" + index
                        width: monthCells.width / 3
                        height: monthCells.height / 4
                        text: modelData
                        color: Theme.colorTextPrimary
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: DpiSettings.fontScaling(14)
                        background: Rectangle {
                            visible: monthCell.isCurrent
                            color: Theme.colorBrand
                            height: DpiSettings.scaling(36)
                            radius: DpiSettings.scaling(24)
                            y: monthCell.height / 2 - DpiSettings.scaling(18)
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                root.currentDate = root.dateIn(root.currentDate.getFullYear(), monthCell.index,
                                                               root.currentDate)
                                gridLoader.currentGrid = "days"
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: yearsGrid
        Column {
            id: years
            property var yearModel: calculateYearModel(root.minimumDate, root.maximumDate)
            spacing: 0

            function calculateYearModel(minDate, maxDate) {
                const minimumYear = minDate.getFullYear()
                const maximumYear = maxDate.getFullYear()
                const pages = []
                for (let i = minimumYear; i <= maximumYear; i += 12) {
                    let title = qsTr("%1-%2").arg(i).arg(i + 11 <= maximumYear ? i + 11 : maximumYear)
                    if (i === maximumYear)
                        title = qsTr("%1").arg(maximumYear)
                    const page = []
                    for (let year = i; year <= i + 11 && year <= maximumYear; ++year)
                        page.push(year)
                    pages.push({ "text": title, "model": page })
                }
                return pages
            }

            Row {
                id: yearsHeader
                height: DpiSettings.scaling(64)
                topPadding: DpiSettings.scaling(16)
                spacing: (years.width - DpiSettings.scaling(160)) / 2

                ImageButton {
                    objectName: "calendar.years_back"
                    size: "xs"
                    type: "primary"
                    source: "qrc:/vl4uikit/icons/arrow-back-white.svg"
                    onClicked: {
                        if (yearsView.currentIndex - 1 >= 0)
                            yearsView.currentIndex -= 1
                    }
                }

                HeaderTitle {
                    objectName: "calendar.years_title"
                    text: yearsView.currentIndex >= 0 && yearsView.currentIndex < years.yearModel.length
                          ? years.yearModel[yearsView.currentIndex].text : ""
                }

                ImageButton {
                    objectName: "calendar.years_forward"
                    size: "xs"
                    type: "primary"
                    source: "qrc:/vl4uikit/icons/arrow-forward-white.svg"
                    onClicked: {
                        if (yearsView.currentIndex + 1 < years.yearModel.length)
                            yearsView.currentIndex += 1
                    }
                }
            }

            ListView {
                id: yearsView
                objectName: "calendar.years_view"
                orientation: ListView.Horizontal
                model: years.yearModel
                width: years.width
                height: years.height - yearsHeader.height
                clip: true
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                highlightMoveDuration: 1
                currentIndex: years.yearModel.length - 1

                delegate: Grid {
                    id: yearPage
                    required property var modelData
                    columns: 3
                    rows: 4
                    width: yearsView.width
                    height: yearsView.height

                    Repeater {
                        model: yearPage.modelData.model
                        delegate: Label {
                            id: yearCell
                            required property int modelData
                            readonly property bool isCurrent: root.currentDate.getFullYear() === modelData
                            objectName: "calendar.year_" + modelData
                            width: yearPage.width / 3
                            height: yearPage.height / 4
                            text: modelData
                            color: Theme.colorTextPrimary
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: DpiSettings.fontScaling(14)
                            background: Rectangle {
                                visible: yearCell.isCurrent
                                color: Theme.colorBrand
                                height: DpiSettings.scaling(36)
                                radius: DpiSettings.scaling(28)
                                y: yearCell.height / 2 - DpiSettings.scaling(18)
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: {
                                    root.currentDate = root.dateIn(yearCell.modelData, root.currentDate.getMonth(),
                                                                   root.currentDate)
                                    gridLoader.currentGrid = "months"
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
