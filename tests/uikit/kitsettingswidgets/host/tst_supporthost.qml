import QtQuick
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest

// The support card as a host shows it: the point, terminal, version and networks that the sign-in
// page controller of this terminal hands out.
Item {
    id: scene
    width: 1024
    height: 800

    Rectangle {
        anchors.fill: parent
        color: Theme.colorBackgroundMain
    }

    Component {
        id: widgetComponent
        SupportWidget {
            x: 24
            y: 8
            width: 428
            height: scene.height - 16
            domain: AppCore.authPage.domain
            pointName: AppCore.authPage.pointName
            terminalName: AppCore.authPage.terminalName
            partner: AppCore.authPage.partner
            email: AppCore.authPage.email
            supportPhone: AppCore.authPage.supportPhone
            versioName: AppCore.authPage.shortVersionString
            networkInfo: AppCore.authPage.networkInfo
        }
    }

    TestCase {
        name: "SupportHost"
        when: windowShown

        function value(widget, name) {
            return findChild(findChild(widget, name), "value").text
        }

        function test_signInValues() {
            const widget = createTemporaryObject(widgetComponent, scene)
            verify(widget)
            const page = AppCore.authPage
            verify(page.shortVersionString !== "", "the terminal knows its version")
            compare(value(widget, "supportview.version"), page.shortVersionString)
            compare(value(widget, "supportview.point"), page.pointName)
            compare(value(widget, "supportview.terminal"), page.terminalName)
            const view = findChild(widget, "supportdialog.support_view")
            const networks = page.networkInfo
            const lines = view.networksText.split("\n").filter(line => line !== "")
            compare(lines.length, networks.length, "one line per address")
            for (let i = 0; i < networks.length; ++i)
                compare(lines[i], networks[i].name + ": " + networks[i].ip + ", " + networks[i].mask)
            compare(findChild(widget, "supportview.networks").visible, networks.length > 0)
            for (const width of [1024, 1280]) {
                for (const theme of ["dark", "light"]) {
                    Theme.theme = theme
                    scene.width = width
                    waitForRendering(scene)
                    Screenshots.save(scene, "supporthost-" + width + "-" + theme)
                }
            }
            Theme.theme = "dark"
            scene.width = 1024
        }
    }
}
