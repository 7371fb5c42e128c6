pragma Singleton
import QtQuick

// Russian titles of the settings that device drivers name by key. Unknown keys show as they are.
QtObject {
    readonly property var titles: ({
        "interface": qsTr("Интерфейс подключения"),
        "BaudRate": qsTr("Скорость"),
        "Bits": qsTr("Бит четности"),
        "StopBits": qsTr("Стоп битов"),
        "Parity": qsTr("Четность"),
        "IPAddress": qsTr("IP Адрес"),
        "IPPort": qsTr("Порт"),
        "MACAddress": qsTr("MAC адрес"),
        "AccessPassword": qsTr("Пароль"),
        "AutoDisableBluetooth": qsTr("Автовыключение Bluetooth"),
        "AutoEnableBluetooth": qsTr("Автовключение Bluetooth"),
        "AutoMeasurementUnit": qsTr("Автоматически подавать реквизит \"Мера количества\" (2108) на позицию"),
        "AutoReconnect": qsTr("Автоматически восстанавливать связь с ККТ при обрыве соединения"),
        "DocumentsJournalPath": qsTr("Путь к БД документов"),
        "InvertCashDrawerStatus": qsTr("Инвертировать состояние денежного ящика"),
        "LibraryPath": qsTr("Путь к каталогу с библиотеками-зависимостям"),
        "Model": qsTr("Модель"),
        "OfdChannel": qsTr("Канал для обмена с ОФД"),
        "RemoteServerAddr": qsTr("Адрес сервера удалённого доступа"),
        "RemoteServerConnectionTimeout": qsTr("Таймаут подключения к серверу удалённого доступа"),
        "ScriptsPath": qsTr("Путь к внешним, пользовательским скриптам"),
        "SilentReboot": qsTr("Тихая перезагрузка"),
        "UseDocumentsJournal": qsTr("Использовать БД документов"),
        "UserPassword": qsTr("Пароль пользователя"),
        "ValidateMarksWithFnmOnly": qsTr("Выполнять проверку КМ средствами драйвера"),
        "Отдел": qsTr("Отдел"),
        "Доставка": qsTr("Доставка"),
        "Оплата": qsTr("Оплата"),
        "Производство": qsTr("Производство"),
        "Чеки и отчёты": qsTr("Чеки и отчёты"),
        "Интерфейс": qsTr("Интерфейс"),
        "Тип печати": qsTr("Тип печати"),
        "chunks_delay_ms": qsTr("Задерждка"),
        "connectTimeoutMS": qsTr("Таймаут"),
        "Отчёт": qsTr("Отчёт"),
        "Предчек": qsTr("Предчек"),
        "Название принтера": qsTr("Название принтера"),
        "tape_width": qsTr("Ширина ленты"),
        "Модель": qsTr("Модель")
    })

    function deviceSettingTitle(title) {
        return Object.prototype.hasOwnProperty.call(titles, title) ? titles[title] : title
    }
}
