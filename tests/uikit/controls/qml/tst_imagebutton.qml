import QtQuick
import QtQuick.Controls.Basic
import QtTest
import vl4UiKit

Item {
    id: scene
    width: 375
    height: 812

    Component {
        id: buttonComponent
        ImageButton {
            source: "qrc:/vl4uikit/icons/arrow-up-gray.svg"
        }
    }

    Component {
        id: effectComponent
        Rectangle {
            id: host
            property bool own: false
            property alias installer: installer
            width: 20
            height: 20
            layer.enabled: own
            LazyLayerEffect {
                id: installer
                target: host
                effect: Component {
                    Item {}
                }
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "ImageButton"
        when: windowShown

        function init() {
            Theme.isEnabledEffects = false;
            Theme.theme = "dark";
        }

        function cleanup() {
            Theme.isEnabledEffects = false;
            Theme.theme = "dark";
            DpiSettings.dpiScale = 1.0;
        }

        function make(props) {
            const button = createTemporaryObject(buttonComponent, scene, props || {});
            verify(button);
            return button;
        }

        // Sizes are declared on the instance, as screens declare them.
        function declared(props) {
            let text = "import vl4UiKit; ImageButton { source: \"qrc:/vl4uikit/icons/arrow-up-gray.svg\"";
            for (const key in props)
                text += "; " + key + ": " + JSON.stringify(props[key]);
            return createTemporaryQmlObject(text + " }", scene);
        }

        function test_sizes_data() {
            return [
                { tag: "default", props: {}, w: 48, icon: 32 },
                { tag: "xl", props: { size: "xl" }, w: 64, icon: 24 },
                { tag: "l", props: { size: "l" }, w: 56, icon: 24 },
                { tag: "s", props: { size: "s" }, w: 40, icon: 20 },
                { tag: "xs over own size", props: { size: "xs", width: 100, height: 100 }, w: 32, icon: 20 },
                { tag: "m over own size", props: { width: 100, height: 100 }, w: 48, icon: 32 },
                { tag: "xxs", props: { size: "xxs" }, w: 20, icon: 20 },
                { tag: "xxxs", props: { size: "xxxs" }, w: 16, icon: 16 },
                { tag: "custom without own size", props: { size: "custom" }, w: 48, icon: 0 },
                { tag: "custom", props: { size: "custom", width: 70, height: 70, imageWidth: 30, imageHeight: 30 }, w: 70, icon: 30 },
                { tag: "unknown name", props: { size: "huge", width: 70, height: 70, imageWidth: 30, imageHeight: 30 }, w: 70, icon: 30 },
                { tag: "a name every script object knows", props: { size: "toString", type: "constructor", width: 70, height: 70, imageWidth: 30, imageHeight: 30 }, w: 70, icon: 30 }
            ];
        }

        function test_sizes(data) {
            const button = declared(data.props);
            compare(button.width, data.w);
            compare(button.height, data.w);
            compare(button.radius, 8);
            const box = findChild(button, "iconBox");
            compare(box.width, data.icon);
            compare(box.x, data.w / 2 - data.icon / 2);
        }

        // The schemes are shared by every button: a button already shown follows a change of
        // scale or theme.
        function test_schemesFollowScaleAndTheme() {
            const button = make({ "size": "s", "type": "primary" });
            compare(button.width, 40);
            DpiSettings.dpiScale = 1.5;
            compare(button.width, 60);
            compare(button.height, 60);
            compare(findChild(button, "iconBox").width, 30);
            const dark = String(Theme.colorBackgroundPrimary);
            Theme.theme = "light";
            verify(!Qt.colorEqual(dark, Theme.colorBackgroundPrimary));
            verify(Qt.colorEqual(button.color, Theme.colorBackgroundPrimary));
        }

        function test_leavingSizeSchemeRestoresOwnValues() {
            const button = declared({ "size": "xs", "width": 100, "height": 90 });
            compare(button.width, 32);
            button.size = "custom";
            compare(button.width, 100);
            compare(button.height, 90);
        }

        // The view's own side is a binding here: the table holds the side against it while the
        // size is in the table, and the binding itself comes back with "custom".
        function test_leavingSizeSchemeRestoresOwnBinding() {
            const holder = createTemporaryQmlObject("import QtQuick; import vl4UiKit; Item { property real side: 70; "
                + "property alias button: button; ImageButton { id: button; source: \"qrc:/vl4uikit/icons/arrow-up-gray.svg\"; "
                + "size: \"xs\"; width: parent.side; height: parent.side / 2 } }", scene);
            const button = holder.button;
            compare(button.width, 32);
            holder.side = 80;
            compare(button.width, 32, "the table holds the side");
            compare(button.height, 32);
            button.size = "custom";
            compare(button.width, 80);
            compare(button.height, 40);
            holder.side = 90;
            compare(button.width, 90, "the view's binding is back");
            compare(button.height, 45);
            button.size = "s";
            compare(button.width, 40);
            compare(findChild(button, "iconBox").x, 10);
        }

        // A button whose view gives it no side has the middle one, at every scale.
        function test_sideWithoutOwnFollowsScale_data() {
            return [
                { tag: "custom from the start", props: { size: "custom" } },
                { tag: "from the table to custom", props: { size: "xs" }, then: "custom" }
            ];
        }

        function test_sideWithoutOwnFollowsScale(data) {
            const button = declared(data.props);
            if (data.then)
                button.size = data.then;
            compare(button.width, 48);
            compare(button.height, 48);
            DpiSettings.dpiScale = 1.5;
            compare(button.width, 72);
            compare(button.height, 72);
        }

        function test_fills_data() {
            return [
                { tag: "default", type: "", enabled: Theme.colorBackgroundBasic, pressed: Theme.colorBackgroundMain, disabled: Theme.colorBackgroundBasic },
                { tag: "primary", type: "primary", enabled: Theme.colorBackgroundPrimary, pressed: Theme.colorBackgroundSecondary, disabled: Theme.colorBackgroundAdditive },
                { tag: "primary-blue", type: "primary-blue", enabled: Theme.colorBrand, pressed: Theme.colorBrandDark, disabled: Theme.colorBackgroundAdditive },
                { tag: "clear", type: "clear", enabled: "transparent", pressed: "transparent", disabled: "transparent" },
                { tag: "system", type: "system", enabled: Theme.colorBackgroundMain, pressed: Theme.colorBackgroundMain, disabled: Theme.colorBackgroundBasic },
                { tag: "attention", type: "attention", enabled: Theme.colorBackgroundBasic, pressed: Theme.colorAttention, disabled: Theme.colorBackgroundBasic }
            ];
        }

        function test_fills(data) {
            const button = make({ "type": data.type });
            verify(Qt.colorEqual(button.color, data.enabled));
            mousePress(button);
            verify(Qt.colorEqual(button.color, data.pressed));
            verify(button.isPressed);
            mouseMove(button, -30, -30);
            verify(Qt.colorEqual(button.color, data.enabled), "sliding out drops the pressed look");
            verify(button.isPressed);
            mouseRelease(button, -30, -30);
            button.enabled = false;
            verify(Qt.colorEqual(button.color, data.disabled));
        }

        function test_taps() {
            const button = make();
            const clicked = createTemporaryObject(spyComponent, scene, { "target": button, "signalName": "clicked" });
            mouseClick(button);
            compare(clicked.count, 1);
            mousePress(button);
            mouseMove(button, -30, -30);
            mouseRelease(button, -30, -30);
            compare(clicked.count, 1, "released outside");
            mousePress(button);
            mouseRelease(button, 5, 5, Qt.LeftButton, Qt.NoModifier, 1500);
            compare(clicked.count, 2, "a long press released inside");
            button.enabled = false;
            mouseClick(button);
            compare(clicked.count, 2);
        }

        // In a list, a press that turns into a flick belongs to the list: no tap, no pressed look.
        function test_flickTakesThePress() {
            const list = createTemporaryQmlObject("import QtQuick; import vl4UiKit; Flickable { width: 200; height: 200; "
                + "contentHeight: 1000; property alias button: button; ImageButton { id: button; y: 50; "
                + "source: \"qrc:/vl4uikit/icons/arrow-up-gray.svg\"; type: \"primary\" } }", scene);
            const button = list.button;
            const clicked = createTemporaryObject(spyComponent, scene, { "target": button, "signalName": "clicked" });
            mousePress(list, 24, 90);
            verify(button.isPressed);
            for (let step = 1; step <= 8; ++step)
                mouseMove(list, 24, 90 - step * 10, 10);
            mouseRelease(list, 24, 10);
            verify(list.contentY > 0, "the list was flicked");
            compare(clicked.count, 0);
            verify(!button.isPressed);
            verify(Qt.colorEqual(button.color, Theme.colorBackgroundPrimary));
        }

        function test_ownColourReplacesTheFillRule() {
            const button = make({ "color": "#123456" });
            mousePress(button);
            verify(Qt.colorEqual(button.color, "#123456"));
            mouseRelease(button);
            button.enabled = false;
            verify(Qt.colorEqual(button.color, "#123456"));
        }

        function test_dot_data() {
            return [
                { tag: "zero", points: 0, type: "dot", shown: false },
                { tag: "negative", points: -1, type: "dot", shown: false },
                { tag: "dot", points: 5, type: "dot", shown: true },
                { tag: "label", points: 5, type: "label", shown: true }
            ];
        }

        function test_dot(data) {
            const button = make({ "points": data.points, "pointsType": data.type });
            const dot = findChild(button, "dot");
            compare(dot.visible, data.shown);
            compare(dot.x, 32 - 7);
            compare(dot.y, -2);
            if (!data.shown) {
                compare(dot.item, null, "no badge is made while it is hidden");
                return;
            }
            verify(Qt.colorEqual(dot.item.color, Theme.colorRed), "the kit's red unless the view gives its own");
            button.pointsColor = "#123456";
            verify(Qt.colorEqual(dot.item.color, "#123456"));
            button.points = 0;
            compare(dot.item, null, "the badge goes when the count does");
        }

        // A button on a hidden row still follows its count: shown again, it shows the count it has.
        function test_dotOfAHiddenButton() {
            const row = createTemporaryQmlObject("import QtQuick; import vl4UiKit; Item { visible: false; "
                + "property alias button: button; ImageButton { id: button; source: \"qrc:/vl4uikit/icons/arrow-up-gray.svg\"; "
                + "points: 5 } }", scene);
            const dot = findChild(row.button, "dot");
            verify(dot.item !== null);
            row.button.points = 0;
            row.visible = true;
            compare(dot.visible, false);
            compare(dot.item, null);
            row.visible = false;
            row.button.points = 3;
            row.visible = true;
            compare(dot.visible, true);
            verify(dot.item !== null);
        }

        function test_tintsAndShadowFollowTheEffectsSwitch() {
            const button = make({ "type": "system", "isEffect": true });
            const pressedTint = findChild(button, "pressedTint");
            const themeTint = findChild(button, "themeTint");
            mousePress(button);
            compare(pressedTint.item, null, "effects off: no tint");
            compare(button.layer.enabled, false, "effects off: no shadow layer");
            compare(button.layer.effect, null);
            mouseRelease(button);
            Theme.isEnabledEffects = true;
            compare(button.layer.enabled, true);
            verify(button.layer.effect !== null);
            mousePress(button);
            verify(pressedTint.item !== null, "dark theme: the icon turns brand while pressed");
            compare(themeTint.item, null);
            mouseRelease(button);
            compare(pressedTint.item, null);
            Theme.theme = "light";
            verify(themeTint.item !== null, "light theme: the icon drawn in the primary icon colour");
            button.isEffect = false;
            compare(button.layer.enabled, false);
        }

        // The tints are made the first time a button turns tinted, by its type or its own
        // request, and stay for the next time.
        function test_tintsMadeWhenTheButtonTurnsTinted_data() {
            return [
                { tag: "tinted type", props: { "type": "stroke-blue" }, colour: Theme.colorBrand },
                { tag: "tinted image", props: { "coloredImage": true, "colorImage": "#123456" }, colour: "#123456" }
            ];
        }

        function test_tintsMadeWhenTheButtonTurnsTinted(data) {
            Theme.isEnabledEffects = true;
            const button = make({ "type": "primary" });
            compare(findChild(button, "pressedTint"), null, "an untinted button makes no tints");
            compare(findChild(button, "themeTint"), null);
            for (const key in data.props)
                button[key] = data.props[key];
            const pressedTint = findChild(button, "pressedTint");
            verify(pressedTint !== null);
            verify(findChild(button, "themeTint") !== null);
            mousePress(button);
            verify(pressedTint.item !== null);
            verify(Qt.colorEqual(pressedTint.item.colorizationColor, data.colour));
            mouseRelease(button);
            compare(pressedTint.item, null);
            button.type = "primary";
            button.coloredImage = false;
            mousePress(button);
            compare(pressedTint.item, null, "untinted again: no tint while pressed");
            mouseRelease(button);
        }

        // A button made while the effects are already on has its shadow from the start, and one
        // that asks for none never makes a layer.
        function test_shadowOfAButtonMadeWithEffectsOn_data() {
            return [{ tag: "shadow asked for", effect: true }, { tag: "no shadow", effect: false }];
        }

        function test_shadowOfAButtonMadeWithEffectsOn(data) {
            Theme.isEnabledEffects = true;
            const button = make({ "isEffect": data.effect });
            compare(button.layer.enabled, data.effect);
            compare(button.layer.effect !== null, data.effect);
            Theme.isEnabledEffects = false;
            compare(button.layer.enabled, false);
            compare(button.layer.effect, null);
        }

        function test_lazyLayerEffectRestoresTheTarget_data() {
            return [{ tag: "layer off", own: false }, { tag: "layer on", own: true }];
        }

        function test_lazyLayerEffectRestoresTheTarget(data) {
            const host = createTemporaryObject(effectComponent, scene, { "own": data.own });
            compare(host.layer.enabled, data.own);
            compare(host.layer.effect, null, "no effect while inactive");
            Theme.isEnabledEffects = true;
            compare(host.layer.enabled, true);
            verify(host.layer.effect !== null);
            Theme.isEnabledEffects = false;
            compare(host.layer.enabled, data.own);
            compare(host.layer.effect, null);
            host.installer.active = false;
            Theme.isEnabledEffects = true;
            compare(host.layer.effect, null, "a user's own condition holds whatever the preference");
        }

    }
}
