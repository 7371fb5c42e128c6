import QtQuick
import QtQuick.Controls

// A user's initials on a circle coloured by the user's name.
Rectangle {
    id: root

    required property string firstname
    required property string lastname
    property double fontSize: DpiSettings.scaling(18)

    width: DpiSettings.scaling(40)
    height: DpiSettings.scaling(40)
    radius: DpiSettings.scaling(20)
    color: UiUtils.colorByText(firstname + " " + lastname)

    Label {
        anchors.fill: parent
        text: UiUtils.signByUsername(root.firstname, root.lastname)
        textFormat: Text.PlainText
        color: Theme.colorTextButton
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: root.fontSize
    }
}
