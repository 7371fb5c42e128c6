import QtQuick
import QtQuick.Controls.Basic

// The fiscal data operator diagnostics of one register: caption/value lines under a title bar
// with a back button. The date lines follow the three current dates.
Item {
    id: root

    property int notSentCount: 0
    property int notSentFirstDocNumber: 0
    property string networkDescription: ""
    property int networkCode: 0
    property string ofdDescription: ""
    property int ofdCode: 0
    property string fnDescription: ""
    property int fnCode: 0
    property int documentNumber: 0
    property int fnCommandCode: 0
    property bool dataForSendIsEmpty: false
    property string lastSuccessConnectionDateTime: ""
    property string notSentFirstDocDateTime: ""
    property string lastSuccessKeysUpdate: ""

    property var model: baseRows.concat(dateRows)

    readonly property var baseRows: [
        { key: qsTr("Количество неотправленных ФД"), value: String(notSentCount) },
        { key: qsTr("Номер первого неотправленного ФД"), value: String(notSentFirstDocNumber) },
        { key: qsTr("Ошибка сети"), value: networkDescription !== "" ? networkDescription : "-" },
        { key: qsTr("Код ошибки сети"), value: String(networkCode) },
        { key: qsTr("Ошибка ОФД"), value: ofdDescription !== "" ? ofdDescription : "-" },
        { key: qsTr("Код ошибки ОФД"), value: String(ofdCode) },
        { key: qsTr("Ошибка фискального накопителя"), value: fnDescription !== "" ? fnDescription : "-" },
        { key: qsTr("Код ошибки фискального накопителя"), value: String(fnCode) },
        { key: qsTr("Номер ФД, на котором произошла ошибка"), value: String(documentNumber) },
        { key: qsTr("Команда ФН, на которой произошла ошибка"), value: String(fnCommandCode) },
        { key: qsTr("Контейнер для отправки пуст"), value: dataForSendIsEmpty ? qsTr("Да") : qsTr("Нет") }
    ]
    readonly property var dateRows: {
        const rows = []
        const dates = [
            [qsTr("Дата и время последнего успешного соединения с ОФД"), lastSuccessConnectionDateTime],
            [qsTr("Дата и время первого неотправленного ФД"), notSentFirstDocDateTime],
            [qsTr("Дата и время последнего успешного обновления ключей"), lastSuccessKeysUpdate]
        ]
        for (const [key, text] of dates) {
            if (text !== "")
                rows.push({ key: key, value: formatDate(text) })
        }
        return rows
    }

    signal backClicked()

    function formatDate(text) {
        const date = new Date(text)
        return isNaN(date.getTime()) ? text : date.toLocaleString(Qt.locale(), "dd MMM hh:mm")
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colorBackgroundBasic
        radius: DpiSettings.scaling(12)

        Row {
            id: titleBar
            x: DpiSettings.scaling(24)
            y: DpiSettings.scaling(24)
            spacing: DpiSettings.scaling(12)

            ImageButton {
                objectName: "kktdiagnostics.back_button"
                anchors.verticalCenter: parent.verticalCenter
                size: "xs"
                enabledColor: Theme.colorBackgroundPrimary
                source: Theme.isDark ? "qrc:/vl4uikit/icons/arrow-back-white.svg"
                                     : "qrc:/vl4uikit/icons/arrow-back-gray.svg"
                onClicked: root.backClicked()
            }

            Label {
                height: titleBar.height
                text: qsTr("Диагностика ОФД")
                color: Theme.colorTextPrimary
                font.pixelSize: DpiSettings.fontScaling(16)
                font.weight: Font.DemiBold
                verticalAlignment: Text.AlignVCenter
            }
        }

        ListView {
            id: list
            objectName: "kktdiagnostics.list"
            x: DpiSettings.scaling(24)
            y: DpiSettings.scaling(92)
            width: parent.width - DpiSettings.scaling(48)
            height: parent.height - y
            clip: true
            interactive: contentHeight > height
            model: root.model
            delegate: Column {
                id: row
                required property var modelData
                width: list.width

                Row {
                    width: row.width - DpiSettings.scaling(32)
                    height: DpiSettings.scaling(38)

                    Label {
                        objectName: "kktdiagnostics.key"
                        width: Math.min(DpiSettings.scaling(450), parent.width / 2)
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.key
                        textFormat: Text.PlainText
                        color: Theme.colorTextSecondary
                        font.pixelSize: DpiSettings.fontScaling(14)
                        wrapMode: Text.WordWrap
                    }

                    Label {
                        objectName: "kktdiagnostics.value"
                        width: parent.width - Math.min(DpiSettings.scaling(450), parent.width / 2)
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.value
                        textFormat: Text.PlainText
                        color: Theme.colorTextPrimary
                        font.pixelSize: DpiSettings.fontScaling(14)
                        wrapMode: Text.WordWrap
                    }
                }

                VLDivider {
                    width: row.width
                    height: 1
                }
            }
        }
    }
}
