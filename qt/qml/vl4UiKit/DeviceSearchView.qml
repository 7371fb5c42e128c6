import QtQuick
import QtQuick.Controls.Basic

// The equipment search panel: the switch asks the owner to start or stop searching, and the list
// shows whatever the owner puts into deviceModel while the switch is on.
Rectangle {
    id: root

    property var deviceModel: undefined

    signal startedSearching()
    signal stoppedSearching()

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    color: Theme.colorBackgroundBasic
    radius: DpiSettings.scaling(12)

    Label {
        objectName: "devicesearch.title"
        x: DpiSettings.scaling(24)
        y: DpiSettings.scaling(24)
        text: qsTr("Поиск оборудования")
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(16)
        font.weight: Font.Medium
    }

    VLSwitch {
        id: searchSwitch
        objectName: "devicesearch.switch"
        anchors.right: parent.right
        anchors.rightMargin: DpiSettings.scaling(24)
        y: DpiSettings.scaling(24)
        text: ""
        onToggled: checked ? root.startedSearching() : root.stoppedSearching()
    }

    Label {
        objectName: "devicesearch.hint"
        x: DpiSettings.scaling(24)
        y: DpiSettings.scaling(73)
        text: searchSwitch.checked
              ? qsTr("Убедитесь, что на оборудовании, которое вы хотите подключить, включен режим сопряжения  ")
              : qsTr("Включите поиск, чтобы подключить оборудование поблизости")
        color: Theme.colorTextPrimary
        font.pixelSize: DpiSettings.fontScaling(14)
        wrapMode: Text.NoWrap
        elide: Text.ElideNone
    }

    ListView {
        objectName: "devicesearch.list"
        x: DpiSettings.scaling(24)
        y: DpiSettings.scaling(113)
        width: root.width - DpiSettings.scaling(48)
        height: root.height - DpiSettings.scaling(113) - DpiSettings.scaling(12)
        spacing: DpiSettings.scaling(8)
        clip: true
        flickableDirection: Flickable.VerticalFlick
        visible: searchSwitch.checked
        model: root.deviceModel
        delegate: DeviceSearchDelegate {
            width: ListView.view ? ListView.view.width : 0
        }
    }
}
