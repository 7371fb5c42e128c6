import QtQuick
import QtTest
import vl4UiKit

// Shaders draw nothing offscreen: the effects are checked by the objects they create.
TestCase {
    id: testCase
    name: "Effects"
    when: windowShown
    visible: true
    width: 375
    height: 812

    function cleanup() {
        Theme.isEnabledEffects = false
    }

    Component {
        id: effectComponent
        Item {
            property alias effect: effect
            width: 40
            height: 40
            Rectangle { id: shape; anchors.fill: parent; color: "red"; visible: false }
            Rectangle { id: mask; anchors.fill: parent; radius: 20; visible: false }
            VLEffect { id: effect; anchors.fill: parent; source: shape; maskSource: mask }
        }
    }

    function test_stagesOnlyForWhatIsOn_data() {
        return [
            { tag: "nothing on", props: {}, mask: false, tint: false, shadow: false },
            { tag: "tint", props: { colorization: 1, colorizationColor: "#FFFFFF" }, mask: false, tint: true, shadow: false },
            { tag: "shadow", props: { shadowEnabled: true, shadowBlur: 0.4, shadowColor: "#90000000" }, mask: false, tint: false, shadow: true },
            { tag: "mask", props: { maskEnabled: true }, mask: true, tint: false, shadow: false },
            { tag: "all three", props: { maskEnabled: true, colorization: 1, shadowEnabled: true }, mask: true, tint: true, shadow: true }
        ]
    }

    function test_stagesOnlyForWhatIsOn(data) {
        const host = createTemporaryObject(effectComponent, testCase)
        for (const key in data.props)
            host.effect[key] = data.props[key]
        compare(host.effect.maskStage !== null, data.mask)
        compare(host.effect.tintStage !== null, data.tint)
        compare(host.effect.shadowStage !== null, data.shadow)
        if (data.tint && data.mask)
            compare(host.effect.tintStage.source, host.effect.maskStage)
        if (data.shadow && data.tint)
            compare(host.effect.shadowStage.source, host.effect.tintStage)
        if (data.shadow) {
            // The stage follows its effect while it lives, and goes with the switch.
            compare(host.effect.shadowStage.radius, host.effect.shadowBlur * host.effect.blurMax)
            host.effect.shadowBlur = 0.8
            compare(host.effect.shadowStage.radius, 0.8 * host.effect.blurMax)
            host.effect.shadowEnabled = false
            compare(host.effect.shadowStage, null)
        }
    }

    Component {
        id: comboComponent
        VLComboBox { model: ["Да", "Нет"] }
    }

    function test_comboLayersOnlyWithEffects() {
        const combo = createTemporaryObject(comboComponent, testCase)
        combo.popup.open()
        tryVerify(function () { return combo.popup.opened })
        verify(!combo.popup.contentItem.layer.enabled)
        verify(!combo.popup.background.layer.enabled)
        Theme.isEnabledEffects = true
        verify(combo.popup.contentItem.layer.enabled)
        verify(combo.popup.background.layer.enabled)
    }

    Component {
        id: blurComponent
        DialogBlur { }
    }

    function test_blurOffWithoutEffects() {
        const blur = createTemporaryObject(blurComponent, testCase, { source: testCase })
        verify(!blur.visible)
        Theme.isEnabledEffects = true
        verify(blur.visible)
    }
}
