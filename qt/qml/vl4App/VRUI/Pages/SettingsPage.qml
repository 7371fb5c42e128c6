import QtQuick
import QtQuick.Controls
import vl4UiKit
import vl4App

// The settings screen: interface preferences applied on "Сохранить", the theme and the language
// taken at the tap. Leaving the page drops what was not saved.
Page {
    id: page
    objectName: "settingspage"

    property var pageModel: AppCore.settingsPage

    signal headerButtonClicked()
    signal lockClicked()

    background: Rectangle {
        color: Theme.colorBackgroundPrimary
    }

    HeaderWidget {
        id: header
        x: DpiSettings.scaling(8)
        y: DpiSettings.scaling(8)
        width: page.width - DpiSettings.scaling(16)
        imageSorce: "qrc:/icons/burger-white.svg"
        lockVisible: true
        titleText: qsTr("Настройки")
        onClicked: page.headerButtonClicked()
        onLockClicked: page.lockClicked()
    }

    UiSettingsWidget {
        objectName: "settingspage.ui_settings"
        x: DpiSettings.scaling(12)
        y: header.y + header.height + DpiSettings.scaling(8)
        width: page.width - DpiSettings.scaling(24)
        height: Math.max(0, page.height - y - DpiSettings.scaling(16))
        settingsModel: page.pageModel.uiSettings
        themeModel: page.pageModel.themeModel
        langModel: page.pageModel.langModel
        onThemeClicked: (action) => page.pageModel.setTheme(action)
        onLangClicked: (action) => page.pageModel.setLang(action)
        onSaveClicked: page.pageModel.saveUiSettings(function () {
            UiUtils.showSuccessDialog(page, qsTr("Настройки успешно сохранены"))
        })
    }

    Component.onCompleted: page.pageModel.enabled()
    Component.onDestruction: page.pageModel.disabled()
}
