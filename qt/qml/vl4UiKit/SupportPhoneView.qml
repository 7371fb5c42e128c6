import QtQuick
import QtQuick.Controls.Basic

// The footer panel of the sign-in and support screens: the support telephone number as given,
// and an optional sign-out icon at the right.
Footer {
    id: root

    property string phone: ""
    property bool isLogoutVisible: false

    signal exitClicked()

    height: DpiSettings.scaling(104)

    Label {
        objectName: "supportphone.caption"
        x: DpiSettings.scaling(24)
        y: DpiSettings.scaling(24)
        text: qsTr("Телефон поддержки")
        color: Theme.colorTextSecondary
        font.pixelSize: DpiSettings.fontScaling(14)
        font.weight: Font.Normal
    }

    Label {
        objectName: "supportphone.phone"
        x: DpiSettings.scaling(24)
        y: DpiSettings.scaling(52)
        text: root.phone
        textFormat: Text.PlainText
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(24)
        font.weight: Font.DemiBold
        wrapMode: Text.NoWrap
    }

    Image {
        objectName: "supportphone.logout"
        anchors.right: parent.right
        anchors.rightMargin: DpiSettings.scaling(24)
        anchors.verticalCenter: parent.verticalCenter
        width: DpiSettings.scaling(24)
        height: width
        sourceSize.width: width
        sourceSize.height: height
        source: "qrc:/vl4uikit/icons/logout-gray.svg"
        visible: root.isLogoutVisible

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.exitClicked()
        }
    }
}
