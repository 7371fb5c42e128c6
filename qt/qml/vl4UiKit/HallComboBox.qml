pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic

// Drop-down field for one hall of the point, with a first row "Все" that clears the choice and
// is reported by clickAllButton().
ComboBox {
    id: root

    property color backgroundColor: Theme.colorBackgroundBasic
    property real popupHeight: DpiSettings.scaling(260)
    property string source: "qrc:/vl4uikit/icons/arrow-down-gray.svg"

    signal clickAllButton()

    currentIndex: 0
    width: DpiSettings.scaling(289)
    height: DpiSettings.scaling(48)

    background: Rectangle {
        color: root.backgroundColor
        radius: DpiSettings.scaling(8)
    }

    contentItem: Label {
        objectName: "fieldText"
        width: DpiSettings.scaling(233)
        height: root.height
        padding: DpiSettings.scaling(12)
        text: root.currentIndex === -1 ? qsTr("Все") : root.displayText
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(16)
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    indicator: Image {
        objectName: "arrow"
        width: DpiSettings.scaling(20)
        height: DpiSettings.scaling(20)
        x: root.width - DpiSettings.scaling(27)
        y: (root.height - height) / 2
        source: root.source
        antialiasing: true
        autoTransform: true
        mipmap: true
        rotation: root.down ? 180 : 0

        Behavior on rotation {
            NumberAnimation {
                duration: 150
            }
        }
    }

    // The open list's row drawn apart, which Enter takes; "Все" among them.
    ComboBoxHighlight {
        id: rowHighlight
        comboBox: root
        list: hallList
        onRowAboveChosen: allRow.clicked()
    }

    onHighlightedIndexChanged: rowHighlight.highlightMoved()
    Keys.onReturnPressed: (event) => { event.accepted = rowHighlight.enter() }
    Keys.onEnterPressed: (event) => { event.accepted = rowHighlight.enter() }

    delegate: VLComboBoxDelegate {
        required property var model

        width: root.width
        text: model[root.textRole]
        isCurrentIndex: root.currentIndex === index
        highlighted: rowHighlight.isDrawn(index)
        onPointerOver: (scenePosition) => rowHighlight.pointerOver(index, scenePosition)
        onPointerLeft: rowHighlight.pointerLeft(index)
    }

    popup: Popup {
        id: hallPopup
        objectName: "popup"
        y: root.height + DpiSettings.scaling(4)
        width: root.width
        padding: 0
        implicitHeight: content.implicitHeight
        closePolicy: Popup.CloseOnPressOutsideParent
        onAboutToShow: rowHighlight.reset()
        // On the hall chosen: the highlighted row may be the one under a resting mouse pointer.
        onOpened: UiUtils.showCurrentEntry(hallList, root.currentIndex)

        background: Rectangle {
            id: popupBackground
            color: Theme.colorBackgroundBasic
            radius: DpiSettings.scaling(8)
            layer.enabled: Theme.isEnabledEffects
            layer.effect: VLEffect {
                shadowEnabled: true
                shadowBlur: 0.25
                shadowColor: "#80000000"
                shadowHorizontalOffset: 0
                shadowVerticalOffset: 0
            }
        }

        contentItem: Column {
            id: content

            VLComboBoxDelegate {
                id: allRow
                objectName: "allRow"
                index: -1
                width: root.width
                text: qsTr("Все")
                isCurrentIndex: root.currentIndex === -1
                highlighted: rowHighlight.isDrawn(-1)
                onPointerOver: (scenePosition) => rowHighlight.pointerOver(-1, scenePosition)
                onPointerLeft: rowHighlight.pointerLeft(-1)
                layer.enabled: Theme.isEnabledEffects
                layer.effect: VLEffect {
                    maskEnabled: true
                    maskSource: allRowMask
                }
                onClicked: {
                    root.currentIndex = -1;
                    hallPopup.close();
                    root.clickAllButton();
                }
            }

            ListView {
                id: hallList
                objectName: "hallList"
                clip: true
                width: content.width
                implicitHeight: Math.min(contentHeight + spacing, root.popupHeight)
                height: implicitHeight
                model: root.delegateModel
                displayMarginBeginning: UiUtils.rowsMargin(count)
                displayMarginEnd: UiUtils.rowsMargin(count)
                ScrollBar.vertical: ScrollBar {
                    policy: ScrollBar.AsNeeded
                }
                layer.enabled: Theme.isEnabledEffects
                layer.effect: VLEffect {
                    maskEnabled: true
                    maskSource: listMask
                }
            }
        }

        RoundedRectangle {
            id: allRowMask
            visible: false
            width: allRow.width
            height: DpiSettings.scaling(48)
            topLeftRadius: DpiSettings.scaling(8)
            topRightRadius: DpiSettings.scaling(8)
        }

        RoundedRectangle {
            id: listMask
            visible: false
            width: hallPopup.width
            height: hallPopup.height
            bottomLeftRadius: DpiSettings.scaling(8)
            bottomRightRadius: DpiSettings.scaling(8)
        }
    }
}
