import QtQuick
import QtQuick.Controls.Basic

// Multi-line text box under an optional header. A change that would pass `maxLength` is refused
// whole: the text goes back to the last accepted one, never cut to fit.
//
// A stored text (a comment read back to be edited) goes in through loadText() and comes out
// through textToSave: the text area's document turns a CR LF, a lone CR and a U+2028 into its own
// line end and a no-break space into a blank as it takes a text, so the text it shows is not
// always the text stored. While the user leaves what it showed alone, textToSave is the stored text
// itself; once he changes it, it is the text as it stands. Either call shows the text from its start,
// however far the last one was scrolled.
Column {
    id: root

    property color areaColor: Theme.colorBackgroundSecondary
    property real areaHeight: DpiSettings.scaling(232)
    property color areaTextColor: Theme.colorTextSecondary
    readonly property alias headerLabel: header
    property string headerText: ""
    property color headerTextColor: Theme.colorTextSecondary
    property bool isError: false
    property int maxLength: 1024
    property string placeholderText: ""
    property alias text: area.text
    readonly property alias textArea: area
    readonly property string textToSave: area.text === loaded.shown ? loaded.text : area.text

    // Shows a stored text whole, also one longer than `maxLength`: the limit then stands at its
    // length until the next loadText() or clearArea(), so the user may shorten it, not lengthen it.
    function loadText(value) {
        const text = value === undefined || value === null ? "" : String(value);
        loaded.text = "";
        loaded.shown = "";
        loaded.length = text.length;
        area.text = text;
        loaded.text = text;
        loaded.shown = area.text;
        view.toStart();
    }

    function clearArea() {
        loaded.text = "";
        loaded.shown = "";
        loaded.length = 0;
        area.clear();
        view.toStart();
    }

    QtObject {
        id: loaded
        property string text: ""
        property string shown: ""
        property int length: 0
        readonly property int limit: Math.max(root.maxLength, length)
    }

    width: DpiSettings.scaling(289)

    Label {
        id: header
        objectName: "header"
        width: root.width
        height: root.headerText.trim().length > 0 ? DpiSettings.scaling(24) : 0
        text: root.headerText
        color: root.headerTextColor
        font.pixelSize: DpiSettings.fontScaling(16)
        elide: Text.ElideMiddle
        verticalAlignment: Text.AlignVCenter
    }

    ScrollView {
        id: view
        objectName: "view"
        width: root.width
        height: root.areaHeight
        clip: true
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        // The text area keeps its cursor in view: left where the last text was left, the cursor would
        // take the view back there, so it goes to the start too.
        function toStart() {
            area.cursorPosition = 0;
            contentItem.cancelFlick();
            contentItem.contentY = contentItem.originY;
        }

        TextArea {
            id: area
            objectName: "area"

            property string lastAccepted: ""

            width: root.width
            // A finger dragged over the text scrolls it: a text area that selects by dragging keeps the
            // drag from its scroll view, so a long comment could not be scrolled on the touch screen.
            selectByMouse: false
            wrapMode: TextEdit.Wrap
            font.pixelSize: DpiSettings.fontScaling(14)
            color: root.areaTextColor
            placeholderText: root.placeholderText
            placeholderTextColor: Theme.colorTextSecondary
            selectedTextColor: Theme.colorTextPrimary
            selectionColor: Qt.rgba(Theme.colorBrand.r, Theme.colorBrand.g, Theme.colorBrand.b, 0.2)

            background: Rectangle {
                objectName: "box"
                radius: DpiSettings.scaling(12)
                color: root.areaColor
                border.color: root.isError ? Theme.colorRed : Theme.colorBrand
                border.width: (root.isError || area.activeFocus) ? 1 : 0
            }

            cursorDelegate: VLCursor {
                isError: root.isError
            }

            onTextChanged: {
                const position = cursorPosition;
                if (text.length <= loaded.limit) {
                    lastAccepted = text;
                    return;
                }
                text = lastAccepted;
                cursorPosition = Math.min(position, text.length);
            }
        }
    }
}
