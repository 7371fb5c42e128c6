import QtQuick

// The button bar at the bottom of a dialog: reject at the left, accept at the right, each at
// most as wide as its own text, both sharing the bar's width. When the two captions do not fit
// side by side, accept goes above reject, each across the bar, and the bar grows to hold them.
// It closes nothing itself.
Footer {
    id: root

    property string acceptObjectName: "statusdialog.accept_button"
    property string acceptText: qsTr("Продолжить")
    property string acceptType: "secondary"
    readonly property real availableWidth: Math.max(0, width - DpiSettings.scaling(48))
    // The bar's height while the buttons stand side by side.
    property real barHeight: DpiSettings.scaling(72)
    readonly property real buttonGap: DpiSettings.scaling(8)
    property int buttonPadding: rejectButton.margin
    property string buttonSize: "s"
    property bool enableAccept: true
    property bool fullWidthAccept: !visibleReject
    property string rejectText: qsTr("Отмена")
    property string rejectType: "clear-white"
    property bool visibleAccept: true
    property bool visibleReject: true
    readonly property bool stacked: visibleAccept && visibleReject
                                    && rejectButton.contentWidth + buttonGap + acceptButton.contentWidth > availableWidth

    signal accepted()
    signal rejected()

    color: Theme.colorBackgroundSecondary
    height: stacked ? Math.max(barHeight, 2 * DpiSettings.scaling(12) + acceptButton.height + buttonGap + rejectButton.height)
                    : barHeight
    width: parent ? parent.width : 0
    y: parent ? parent.height - height : 0

    TextButton {
        id: rejectButton
        objectName: "statusdialog.reject_button"
        text: root.rejectText
        type: root.rejectType
        size: root.buttonSize
        elideText: true
        horizontalPadding: root.buttonPadding
        visible: root.visibleReject
        x: DpiSettings.scaling(24)
        y: root.stacked ? acceptButton.y + acceptButton.height + root.buttonGap : root.height / 2 - height / 2
        width: root.stacked ? root.availableWidth
                            : Math.min(contentWidth, root.visibleAccept ? Math.max(0, (root.availableWidth - root.buttonGap) / 2)
                                                                         : root.availableWidth)
        onClicked: root.rejected()
    }

    TextButton {
        id: acceptButton
        objectName: root.acceptObjectName
        text: root.acceptText
        type: root.acceptType
        size: root.buttonSize
        elideText: true
        horizontalPadding: root.buttonPadding
        visible: root.visibleAccept
        enabled: root.enableAccept
        x: root.width - width - DpiSettings.scaling(24)
        y: root.stacked ? (root.height - height - root.buttonGap - rejectButton.height) / 2 : root.height / 2 - height / 2
        width: root.stacked || (!root.visibleReject && root.fullWidthAccept)
               ? root.availableWidth
               : Math.min(contentWidth, Math.max(0, root.availableWidth
                          - (root.visibleReject ? rejectButton.width + root.buttonGap : 0)))
        onClicked: root.accepted()
    }
}
