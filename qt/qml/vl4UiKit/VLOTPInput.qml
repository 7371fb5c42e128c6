import QtQuick
import QtQuick.Controls.Basic

// A short code shown as a row of cells, one per character. Characters come through addLetter()
// and popLetter(); a new one shows for a moment and is then masked. `filled` tells a full code.
Row {
    id: root

    property bool isError: false
    property int length: 4
    property int maskInterval: 500
    property string maskSymbol: "•"
    property var model: []
    property string password: ""
    property bool showLetter: true

    signal filled()

    function addLetter(letter) {
        if (password.length < length) {
            if (password.length > 0)
                model[password.length - 1].isNew = false;
            password += String(letter);
            model = model.concat([{ "letter": letter, "isNew": showLetter }]);
        }
        if (isFull())
            filled();
    }

    function popLetter() {
        password = password.slice(0, -1);
        model = model.slice(0, -1);
    }

    function reset() {
        password = "";
        model = [];
    }

    function isFull() {
        return password.length === length;
    }

    spacing: DpiSettings.scaling(16)

    Repeater {
        model: root.length

        Label {
            id: cell

            required property int index
            readonly property var entry: root.model[index]

            objectName: "cell" + index
            width: DpiSettings.scaling(42)
            height: DpiSettings.scaling(58)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.colorTextPrimary
            font.pixelSize: DpiSettings.fontScaling(24)
            font.bold: true
            text: {
                const item = root.model[index];
                if (item === undefined)
                    return "";
                return item.isNew ? String(item.letter) : root.maskSymbol;
            }

            background: Rectangle {
                color: Theme.colorBackgroundSecondary
                radius: DpiSettings.scaling(16)
                border.color: root.isError ? Theme.colorRed : Theme.colorBrand
                border.width: (root.isError || (root.password !== "" && cell.index === root.password.length)) ? 1 : 0
            }

            Timer {
                objectName: "maskTimer"
                interval: root.maskInterval
                repeat: false
                running: {
                    const item = root.model[cell.index];
                    return item !== undefined && item.isNew === true;
                }
                onTriggered: {
                    const item = root.model[cell.index];
                    if (item === undefined)
                        return;
                    item.isNew = false;
                    root.modelChanged();
                }
            }
        }
    }
}
