import QtQuick
import QtQuick.Templates as T

// Creates its dialog on the first opening, so that a never-opened dialog costs no objects and
// no relayout when the page changes size. Lay it over the whole page (anchors.fill: parent).
Loader {
    id: root

    readonly property T.Dialog dialog: item instanceof T.Dialog ? item : null
    readonly property bool opened: dialog ? dialog.opened : false

    active: false

    onLoaded: {
        if (!(item instanceof T.Dialog))
            console.warn("DialogLoader: нужен Dialog, загружен", item)
    }

    function ensure() {
        active = true
        return item
    }

    function open() {
        ensure()
        if (dialog)
            dialog.open()
    }

    function close() {
        if (dialog)
            dialog.close()
    }

    function reject() {
        if (dialog)
            dialog.reject()
    }
}
