import QtQuick
import QtQuick.Controls.Basic

// The performance page of the service menu: the scores the device reached in each test mode,
// the threads used, the total and its verdict. The host runs the test and writes the results;
// the page only asks for a run.
Column {
    id: root

    property var backgroundItem: Window.contentItem
    property bool enabledButton: false
    property int threadCount: 0
    property var threadInfo: []
    property int totalScore: 0

    signal launchTestClicked()

    // The verdict on a score, numbers and numeric texts alike; 0 means no result yet.
    function resultAnswer(scores) {
        const s = Number(scores)
        if (s === 0)
            return { text: qsTr("Неизвестно"), color: Theme.colorTextPrimary }
        if (s > 500)
            return { text: qsTr("Отлично"), color: Theme.colorGreen }
        if (s >= 400 && s <= 500)
            return { text: qsTr("Хорошо"), color: Theme.colorBrand }
        if (s >= 200 && s < 400)
            return { text: qsTr("Удовлетворительно"), color: Theme.colorOrange }
        return { text: qsTr("Плохо"), color: Theme.colorRed }
    }

    function scoreText(entry, key) {
        const value = entry ? entry[key] : undefined
        return value === undefined || value === null ? "0" : String(value)
    }

    Rectangle {
        id: panel
        objectName: "devicesecretmenu.panel"
        width: root.width
        height: root.height - DpiSettings.scaling(104)
        color: Theme.colorBackgroundBasic
        radius: DpiSettings.scaling(12)

        Label {
            objectName: "devicesecretmenu.title"
            x: DpiSettings.scaling(24)
            y: DpiSettings.scaling(24)
            text: qsTr("Производительность")
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(16)
            font.weight: Font.DemiBold
        }

        Column {
            x: DpiSettings.scaling(24)
            y: DpiSettings.scaling(84)
            width: panel.width - DpiSettings.scaling(48)
            spacing: DpiSettings.scaling(12)

            ListView {
                id: results
                objectName: "devicesecretmenu.list"
                width: parent.width
                height: contentHeight
                visible: count > 0
                clip: true
                interactive: false
                currentIndex: -1
                model: root.threadInfo
                header: DeviceTestDelegate {
                    objectName: "devicesecretmenu.header"
                    width: results.width
                    isHeader: true
                    dbScore: qsTr("Базы данных")
                    calcScore: qsTr("Расчеты")
                    listScore: qsTr("Списки")
                    fullScore: qsTr("Общие баллы")
                }
                delegate: DeviceTestDelegate {
                    required property var modelData
                    required property int index
                    objectName: "devicesecretmenu.row_" + index
                    width: results.width
                    name: modelData && modelData.name !== undefined && modelData.name !== null
                          ? String(modelData.name) : qsTr("Название режима")
                    dbScore: root.scoreText(modelData, "db_test")
                    calcScore: root.scoreText(modelData, "calc_test")
                    listScore: root.scoreText(modelData, "list_test")
                    fullScore: root.scoreText(modelData, "full")
                }
            }

            VLDivider {
                objectName: "devicesecretmenu.divider"
                width: parent.width
                visible: results.count > 0
            }

            Label {
                objectName: "devicesecretmenu.threads"
                visible: results.count > 0
                text: qsTr("Количество потоков: %1").arg(root.threadCount)
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(16)
            }

            Label {
                objectName: "devicesecretmenu.total"
                visible: results.count > 0
                text: qsTr("Всего: %1").arg(root.totalScore)
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(16)
            }

            Row {
                visible: results.count > 0
                height: DpiSettings.scaling(32)
                spacing: DpiSettings.scaling(8)

                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Результат:")
                    color: Theme.colorTextPrimary
                    font.pixelSize: DpiSettings.fontScaling(16)
                }

                Label {
                    objectName: "devicesecretmenu.verdict"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.resultAnswer(root.totalScore).text
                    color: root.resultAnswer(root.totalScore).color
                    font.pixelSize: DpiSettings.fontScaling(16)
                }
            }
        }
    }

    Footer {
        objectName: "devicesecretmenu.footer"
        width: root.width
        height: DpiSettings.scaling(104)
        color: Theme.colorBackgroundBasic

        Row {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: DpiSettings.scaling(24)
            spacing: DpiSettings.scaling(24)

            TextButton {
                objectName: "devicesecretmenu.test_button"
                size: "l"
                type: "secondary"
                text: qsTr("Тестировать")
                enabled: root.enabledButton
                onClicked: root.launchTestClicked()
            }
        }
    }
}
