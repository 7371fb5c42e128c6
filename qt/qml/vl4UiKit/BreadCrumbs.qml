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

    // The bar's height while every chip takes one line; a last chip that does not fit beside the
    // others takes further lines, and the bar grows with it.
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

    function widthInspect() {
        show()
        lastElide = false
        if (row.width <= width)
            return
        if (showModel.length === 3) {
            showModel[1].name = "..."
            show()
        } else if (showModel.length >= 4) {
            showModel[showModel.length - 2].name = "..."
            do {
                showModel.splice(showModel.length - 3, 1)
                show()
            } while (row.width > width && showModel.length > 3)
        }
        if (row.width > width) {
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

    Row {
        id: row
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
                // The last chip keeps at most what the chips before it leave of the bar.
                width: isLast ? Math.min(implicitWidth, Math.max(DpiSettings.scaling(40), root.width - x)) : implicitWidth
                wrapMode: isLast ? Text.Wrap : Text.NoWrap
                text: name
                withArrow: !elided && !isLast
                rightPadding: elided || isLast ? DpiSettings.scaling(8) : DpiSettings.scaling(26)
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
