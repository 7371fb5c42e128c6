import QtQuick
import QtTest
import vl4App
import vl4UiKit

// The palm silhouettes keep their places and proportions at any height and stay inside the item.
TestCase {
    id: testCase
    name: "PalmsBackground"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: palmsComponent
        PalmsBackground {}
    }

    function test_geometry_data() {
        return [{ tag: "terminal", width: 375, height: 812 }, { tag: "taller window", width: 375, height: 1200 }];
    }

    function test_geometry(data) {
        const palms = createTemporaryObject(palmsComponent, testCase, { "width": data.width, "height": data.height });
        const left = findChild(palms, "palms.left");
        const right = findChild(palms, "palms.right");
        tryCompare(left, "status", Image.Ready);
        tryCompare(right, "status", Image.Ready);
        verify(palms.clip);
        compare(palms.opacity, 0.12);
        fuzzyCompare(left.height, 0.62 * data.height, 0.01);
        fuzzyCompare(right.height, 0.45 * data.height, 0.01);
        // The drawing is 104 by 124.
        fuzzyCompare(left.paintedWidth / left.paintedHeight, 104 / 124, 0.02);
        fuzzyCompare(right.paintedWidth / right.paintedHeight, 104 / 124, 0.02);
        fuzzyCompare(left.x, -0.18 * left.width, 0.5);
        fuzzyCompare(left.y, data.height - left.height + DpiSettings.scaling(30), 0.5);
        fuzzyCompare(right.x, data.width - 0.79 * right.width, 0.5);
        fuzzyCompare(right.y, data.height - right.height + DpiSettings.scaling(20), 0.5);
        verify(right.mirror && !left.mirror);
    }
}
