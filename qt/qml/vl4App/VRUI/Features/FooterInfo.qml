import QtQuick
import QtQuick.Controls.Basic
import vl4UiKit

// The bottom panel that says whom to call and which build runs: the support phone under its
// caption, then the application's version.
Footer {
    id: root

    required property string supportPhone
    required property string versioName

    // The texts take further lines where the panel is narrow for their size, and the panel grows with them.
    height: Math.max(DpiSettings.scaling(150), content.y + content.height + DpiSettings.scaling(24))

    Column {
        id: content
        x: DpiSettings.scaling(16)
        y: DpiSettings.scaling(24)
        width: root.width - DpiSettings.scaling(32)
        spacing: DpiSettings.scaling(12)

        Column {
            width: parent.width
            spacing: DpiSettings.scaling(8)

            Label {
                objectName: "footerinfo.phone_caption"
                width: parent.width
                text: qsTr("Телефон поддержки")
                color: Theme.colorTextSecondary
                font.pixelSize: DpiSettings.fontScaling(14)
                font.weight: Font.Normal
                wrapMode: Text.Wrap
            }

            Label {
                objectName: "footerinfo.phone"
                width: parent.width
                text: root.supportPhone
                textFormat: Text.PlainText
                color: Theme.colorTextSecondary
                font.pixelSize: DpiSettings.fontScaling(24)
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
        }

        Label {
            objectName: "footerinfo.version"
            width: parent.width
            text: qsTr("Версия приложения %1").arg(root.versioName)
            textFormat: Text.PlainText
            color: Theme.colorTextSecondary
            font.pixelSize: DpiSettings.fontScaling(12)
            font.weight: Font.Normal
            wrapMode: Text.Wrap
        }
    }
}
