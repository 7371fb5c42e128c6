import QtQuick

// Loads the kit's typeface; texts take the family from `onest`.
Item {
    readonly property string onest: loader.status === FontLoader.Ready ? loader.font.family : ""

    FontLoader {
        id: loader
        source: "qrc:/vl4uikit/fonts/Onest/Onest.ttf"
    }
}
