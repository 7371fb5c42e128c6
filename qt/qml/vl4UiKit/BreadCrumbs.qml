pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic

// The path bar: the way from the top of a hierarchy to the current level, shortened to fit.
Item {
    id: root

    property string backType: "label"
    property color chipColor: Theme.colorBackgroundBasic
    property color textColor: Theme.colorTextPrimary
    required property var model
    property var showModel: []
    property bool lastElide: false
    property var lastWidth

    signal backClicked()
    signal categoryClicked(int menuId)

    readonly property bool hasPath: showModel.length > 0
    readonly property string forwardIcon: Theme.isDark ? "qrc:/vl4uikit/icons/arrow-forward-white.svg"
                                                       : "qrc:/vl4uikit/icons/arrow-forward-gray.svg"
    // The length of the array last handed to the repeater.
    property int shownLength: 0

    // The bar's height while the chips take one line; a last chip too long for what the others
    // leave of the line takes further lines there, or stands on a line of its own under them when
    // even its widest word does not fit beside them, and the bar grows with it.
    readonly property real barHeight: DpiSettings.scaling(40)

    height: Math.max(barHeight, row.height)
    width: parent ? parent.width : 0
    clip: true

    function getCopyModel() {
        const copy = []
        const source = model ? model : []
        for (let i = 0; i < source.length; ++i)
            copy.push(Object.assign({}, source[i]))
        return copy
    }

    function show() {
        shownLength = showModel.length
        repeater.model = showModel.slice()
        row.forceLayout()
    }

    // The width the shown chips take side by side on one line, the last one at the least it keeps
    // there: its widest word, or the whole of a shorter name.
    function lineWidth() {
        let sum = 0
        let shown = 0
        for (let i = 0; i < row.children.length; ++i) {
            const item = row.children[i]
            if (!item.visible || item.width <= 0)
                continue
            sum += item.leastWidth !== undefined ? item.leastWidth : item.width
            ++shown
        }
        return sum + Math.max(0, shown - 1) * row.spacing
    }

    // Where an item would start on the first line, after the shown items before it.
    function startBeside(item) {
        let x = 0
        for (let i = 0; i < row.children.length && row.children[i] !== item; ++i) {
            const before = row.children[i]
            if (before.visible && before.width > 0)
                x += before.width + row.spacing
        }
        return x
    }

    function widthInspect() {
        show()
        lastElide = false
        if (lineWidth() <= width)
            return
        if (showModel.length === 3) {
            showModel[1].name = "..."
            show()
        } else if (showModel.length >= 4) {
            showModel[showModel.length - 2].name = "..."
            do {
                showModel.splice(showModel.length - 3, 1)
                show()
            } while (lineWidth() > width && showModel.length > 3)
        }
        if (lineWidth() > width) {
            let used = 0
            for (let i = 0; i < repeater.count - 1; ++i)
                used += repeater.itemAt(i).width
            lastWidth = width - used
            lastElide = true
        }
    }

    function refit() {
        showModel = getCopyModel()
        widthInspect()
    }

    onModelChanged: refit()
    onWidthChanged: refit()
    Component.onCompleted: refit()

    // The chips' widths follow the font size: the path is fitted again once they have taken it.
    Connections {
        target: DpiSettings
        function onDFontScaleChanged() {
            Qt.callLater(root.refit)
        }
        function onFontScaleChanged() {
            Qt.callLater(root.refit)
        }
    }

    component Chip: Label {
        id: chip
        property bool withArrow: false
        height: Math.max(root.barHeight, implicitHeight)
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: DpiSettings.fontScaling(16)
        font.bold: true
        color: root.textColor
        textFormat: Text.PlainText
        leftPadding: DpiSettings.scaling(8)
        background: Rectangle {
            color: root.chipColor
            radius: DpiSettings.scaling(8)
        }
        Image {
            objectName: "breadcrumbs.arrow"
            visible: chip.withArrow
            width: DpiSettings.scaling(16)
            height: DpiSettings.scaling(16)
            sourceSize: Qt.size(width, height)
            x: chip.width - width - DpiSettings.scaling(8)
            anchors.verticalCenter: parent.verticalCenter
            source: root.forwardIcon
        }
    }

    Flow {
        id: row
        width: root.width
        spacing: DpiSettings.scaling(2)

        Chip {
            id: leading
            objectName: "breadcrumbs.all_menu"
            text: qsTr("Всё меню")
            visible: root.backType === "label"
            withArrow: root.hasPath
            rightPadding: root.hasPath ? DpiSettings.scaling(24) : DpiSettings.scaling(8)
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.backClicked()
            }
        }

        ImageButton {
            objectName: "breadcrumbs.back_button"
            size: "s"
            type: "primary"
            color: root.chipColor
            source: Theme.isDark ? "qrc:/vl4uikit/icons/arrow-back-white.svg" : "qrc:/vl4uikit/icons/arrow-back-gray.svg"
            visible: root.backType === "button" && root.hasPath
            onClicked: root.backClicked()
        }

        Repeater {
            id: repeater
            objectName: "breadcrumbs.repeater"
            delegate: Chip {
                id: pathChip
                required property var modelData
                required property int index
                readonly property string name: modelData.name
                readonly property bool elided: name === "..."
                readonly property bool isLast: index === root.shownLength - 1
                objectName: "breadcrumbs.chip_" + index
                // The least the chip keeps on a line: the last one breaks its name only between words.
                readonly property real leastWidth: isLast ? Math.min(implicitWidth, Math.ceil(UiUtils.widestWord(name, metrics))
                                                                     + leftPadding + rightPadding)
                                                          : implicitWidth
                // What the chips before it leave of the first line; the flow takes the last chip
                // to the next line when it is given more than that.
                readonly property real roomBeside: isLast ? Math.floor(root.width - root.startBeside(pathChip)) : 0
                // Its own width rounded up to whole pixels: an exact one can come out a hair short
                // of the name, which then takes two lines ("Основное / меню").
                width: isLast ? Math.min(Math.ceil(implicitWidth), leastWidth <= roomBeside ? roomBeside : root.width) : implicitWidth
                wrapMode: isLast ? Text.Wrap : Text.NoWrap
                text: name
                withArrow: !elided && !isLast
                rightPadding: elided || isLast ? DpiSettings.scaling(8) : DpiSettings.scaling(26)
                FontMetrics {
                    id: metrics
                    font: pathChip.font
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !pathChip.elided && !pathChip.isLast
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.categoryClicked(pathChip.modelData.id)
                }
            }
        }
    }
}
