import QtQuick

// Puts an effect on the layer of another item only while active, so that an item whose effect is
// off never creates the effect nor an offscreen layer. Leaving the active state gives the target
// back its own layer settings.
QtObject {
    id: root

    property bool active: Theme.isEnabledEffects
    required property Component effect
    required property Item target

    readonly property Binding effectBinding: Binding {
        target: root.target
        property: "layer.effect"
        value: root.effect
        when: root.active
    }
    readonly property Binding enabledBinding: Binding {
        target: root.target
        property: "layer.enabled"
        value: true
        when: root.active
    }
}
