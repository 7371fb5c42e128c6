pragma Singleton
import QtQuick

// Layouts of the on-screen keyboard and numpad, and the keyboard's languages.
QtObject {
    readonly property var availbaleCodes: [
        { title: "Русский", code: "ru-RU" },
        { title: "English", code: "en-US" }
    ]
    property string defaultCode: "ru-RU"
    readonly property var keyboards: ({
        "ru-RU": [
            ["Й", "Ц", "У", "К", "Е", "Н", "Г", "Ш", "Щ", "З", "Х", "Ъ"],
            ["Ф", "Ы", "В", "А", "П", "Р", "О", "Л", "Д", "Ж", "Э", "\\"],
            ["Я", "Ч", "С", "М", "И", "Т", "Ь", "Б", "Ю"]
        ],
        "en-US": [
            ["q", "w", "e", "r", "t", "y", "u", "i", "o", "p"],
            ["a", "s", "d", "f", "g", "h", "j", "k", "l", "\\"],
            ["z", "x", "c", "v", "b", "n", "m"]
        ],
        "dig": [
            ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0"],
            ["@", "#", "|", "_", "&", "-", "+", "(", ")", "/", "~"],
            ["*", "\"", "'", ":", ";", "!", "?", "=", "%"]
        ]
    })
    readonly property var numpads: [
        ["1", "2", "3", "-"],
        ["4", "5", "6"],
        ["7", "8", "9"],
        [",", "0", "."]
    ]
}
