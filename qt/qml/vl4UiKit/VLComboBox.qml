pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic

// The kit's drop-down choice field.
ComboBox {
    id: root

    property color backgroundColor: Theme.colorBackgroundSecondary
    property bool isError: false
    property double popupHeight: DpiSettings.scaling(260)
    property string source: "qrc:/vl4uikit/icons/arrow-down-gray.svg"
    property alias valueFontSize: fieldText.font.pixelSize

    function rowText(entry) {
        if (textRole !== "") {
            if (entry[textRole] !== undefined)
                return entry[textRole]
            // An array of objects gives each object as modelData.
            return entry.modelData ? entry.modelData[textRole] : undefined
        }
        if (entry.modelData !== undefined)
            return entry.modelData
        return entry.display
    }

    // The entry stands chosen as it is: from now on it is held by its value, also while it is the
    // first row (see ComboBoxHighlight).
    function holdEntry() {
        rowHighlight.holdEntry()
    }

    currentIndex: 0
    // A choice too long for one line takes a second one, and the field grows with it.
    height: Math.max(DpiSettings.scaling(48), fieldText.implicitHeight)
    width: DpiSettings.scaling(289)
    opacity: enabled ? 1 : 0.5

    background: Rectangle {
        objectName: "vlcombobox.background"
        radius: DpiSettings.scaling(8)
        color: root.backgroundColor
        border.color: Theme.colorRed
        border.width: root.isError ? 1 : 0
    }

    contentItem: Label {
        id: fieldText
        objectName: "vlcombobox.text"
        text: root.displayText
        textFormat: Text.PlainText
        color: Theme.colorTextPrimary
        wrapMode: Text.Wrap
        font.pixelSize: DpiSettings.fontScaling(16)
        height: root.height
        width: DpiSettings.scaling(233)
        padding: DpiSettings.scaling(12)
        verticalAlignment: Text.AlignVCenter
    }

    indicator: Image {
        objectName: "vlcombobox.arrow"
        source: root.source
        width: DpiSettings.scaling(20)
        height: DpiSettings.scaling(20)
        sourceSize: Qt.size(width, height)
        x: root.width - DpiSettings.scaling(27)
        y: (root.height - height) / 2
        antialiasing: true
        mipmap: true
        autoTransform: true
        rotation: root.down ? 180 : 0

        Behavior on rotation {
            NumberAnimation { duration: 150 }
        }
    }

    // The open list's row drawn apart, which Enter takes.
    ComboBoxHighlight {
        id: rowHighlight
        comboBox: root
        list: root.popup.contentItem
    }

    onHighlightedIndexChanged: rowHighlight.highlightMoved()
    Keys.onReturnPressed: (event) => { event.accepted = rowHighlight.enter() }
    Keys.onEnterPressed: (event) => { event.accepted = rowHighlight.enter() }

    delegate: VLComboBoxDelegate {
        required property var model
        isCurrentIndex: root.currentIndex === index
        highlighted: rowHighlight.isDrawn(index)
        text: root.rowText(model)
        width: root.width
        onPointerOver: (scenePosition) => rowHighlight.pointerOver(index, scenePosition)
        onPointerLeft: rowHighlight.pointerLeft(index)
    }

    popup: Popup {
        objectName: "vlcombobox.popup"
        closePolicy: Popup.CloseOnPressOutsideParent
        padding: 0
        width: root.width
        y: root.height + DpiSettings.scaling(4)
        implicitHeight: contentItem.implicitHeight
        onAboutToShow: rowHighlight.reset()
        // On the entry chosen: the highlighted row may be the one under a resting mouse pointer.
        onOpened: UiUtils.showCurrentEntry(contentItem, root.currentIndex)

        background: Rectangle {
            objectName: "vlcombobox.popup_background"
            radius: DpiSettings.scaling(8)
            color: Theme.colorBackgroundSecondary
            layer.enabled: Theme.isEnabledEffects
            layer.effect: VLEffect {
                shadowEnabled: true
                shadowBlur: 0.25
                shadowColor: "#80000000"
            }
        }

        // No id here: an id on the list stops the rows' clicks from reaching the combo box.
        contentItem: ListView {
            objectName: "vlcombobox.list"
            clip: true
            width: parent ? parent.width : 0
            implicitHeight: Math.min(contentHeight + spacing, root.popupHeight)
            model: root.delegateModel
            // No current row of the list's own: the list would scroll to it, and the highlight it
            // would follow moves with the pointer. The rows draw the highlight themselves, and the
            // keys' row is kept in view by rowHighlight.
            currentIndex: -1
            displayMarginBeginning: UiUtils.rowsMargin(count)
            displayMarginEnd: UiUtils.rowsMargin(count)
            ScrollBar.vertical: ScrollBar {
                objectName: "vlcombobox.scrollbar"
                policy: ScrollBar.AsNeeded
            }
            layer.enabled: Theme.isEnabledEffects
            layer.effect: VLEffect {
                maskEnabled: true
                maskSource: Rectangle {
                    width: root.popup.width
                    height: root.popup.height
                    radius: DpiSettings.scaling(8)
                    visible: false
                }
            }
        }
    }
}
