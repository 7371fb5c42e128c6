import QtQuick
import QtQuick.Controls.Basic

// A row of the kit's drop-down lists: text, optional description, optional mark on a searched part.
ItemDelegate {
    id: root

    property string description: ""
    property string highlightText: ""
    required property int index
    property bool isCurrentIndex: false
    property color popupColor: Theme.colorBackgroundBasic

    function escaped(value) {
        return String(value).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    // The first match, whatever its letter case, in the brand colour; everything else escaped.
    function markedText(value) {
        const text = String(value)
        const at = text.toLowerCase().indexOf(highlightText.toLowerCase())
        if (at < 0)
            return escaped(text)
        const end = at + highlightText.length
        return escaped(text.substring(0, at)) + "<font color=\"" + Theme.colorBrand + "\">"
            + escaped(text.substring(at, end)) + "</font>" + escaped(text.substring(end))
    }

    // A text or description too long for the row's width takes further lines, and the row grows
    // with them.
    height: description !== "" ? Math.max(DpiSettings.scaling(64), textLabel.height + descriptionLabel.implicitHeight
                                                                    + DpiSettings.scaling(16))
                               : Math.max(DpiSettings.scaling(48), textLabel.implicitHeight + DpiSettings.scaling(16))
    width: ListView.view ? ListView.view.width : implicitWidth
    padding: 0
    // The row reports the pointer over it through its own handler. Hovered as a control, it would
    // have its combo box highlight it and scroll the list to it: a pointer resting on a row cut at
    // the list's edge would pull the list away from the entry chosen, or back from its end.
    hoverEnabled: false
    // Drawn apart in the brand colour. A combo box's list draws apart its highlighted row (see
    // ComboBoxHighlight); a row on its own, the row under the pointer.
    highlighted: hover.hovered

    // The pointer moved over the row, or the row moved under a resting pointer.
    signal pointerOver(point scenePosition)
    signal pointerLeft()

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
        onPointChanged: {
            if (hovered)
                root.pointerOver(point.scenePosition)
        }
        onHoveredChanged: {
            if (!hovered)
                root.pointerLeft()
        }
    }

    background: Rectangle {
        objectName: "vlcomboboxdelegate.background"
        color: root.highlighted ? Theme.colorBrand : root.popupColor
        opacity: root.highlighted && !root.isCurrentIndex ? 0.5 : 1
    }

    contentItem: Item {
        Column {
            x: DpiSettings.scaling(16)
            width: root.width
            height: root.height

            Label {
                id: textLabel
                objectName: "vlcomboboxdelegate.text"
                width: parent.width - DpiSettings.scaling(16)
                height: root.description !== "" ? Math.max(DpiSettings.scaling(28), implicitHeight) : root.height
                verticalAlignment: root.description !== "" ? Text.AlignBottom : Text.AlignVCenter
                color: Theme.colorTextPrimary
                wrapMode: Text.Wrap
                font.pixelSize: DpiSettings.fontScaling(16)
                textFormat: root.highlightText === "" ? Text.PlainText : Text.StyledText
                text: root.highlightText === "" ? root.text : root.markedText(root.text)
            }

            Label {
                id: descriptionLabel
                objectName: "vlcomboboxdelegate.description"
                width: parent.width - DpiSettings.scaling(16)
                visible: root.description !== ""
                color: Theme.colorTextSecondary
                wrapMode: Text.Wrap
                font.pixelSize: DpiSettings.fontScaling(14)
                textFormat: Text.PlainText
                text: root.description
            }
        }
    }
}
