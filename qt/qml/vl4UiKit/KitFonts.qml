pragma Singleton
import QtQuick

// The kit's typeface, loaded once for every control that names it; texts take the family from
// `onest`.
QtObject {
    readonly property string onest: loader.status === FontLoader.Ready ? loader.font.family : ""

    readonly property FontLoader loader: FontLoader {
        source: "qrc:/vl4uikit/fonts/Onest/Onest.ttf"
    }
}
