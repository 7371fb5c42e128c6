pragma Singleton
import QtQuick
import vl4UiKit

// The interface preferences in force for the views. The settings page publishes the applied
// preferences as one JSON object; fromJson spreads it over this object and the kit's Theme and
// DpiSettings, so every view bound to them follows a saved change at once.
QtObject {
    property int menuColumnCount: 3
    property int menuRowCount: 1
    property bool neonDesign: true
    property bool visibleRecipeChanges: true

    // The settings page always hands over every key, its own defaults filling the unsaved ones.
    function fromJson(data) {
        Theme.isEnabledEffects = !data.isDisabledEffects
        visibleRecipeChanges = data.visibleRecipeChanges
        neonDesign = data.neonDesign
        menuColumnCount = data.menuColumnCount
        menuRowCount = data.menuRowCount
        DpiSettings.dFontScale = Number(data.fontScale)
        DpiSettings.dpiScale = Number(data.dpiScale)
    }
}
