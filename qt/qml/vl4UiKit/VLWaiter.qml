import QtQuick

// Busy indicator: three concentric open arcs in shades of the brand colour turning clockwise at
// one, two and three turns per 1.5 s cycle while shown and enabled.
Canvas {
    id: root

    property real angle: 0
    property color firstArcColor: Theme.colorBrandDark
    property color secondArcColor: Theme.colorBrand
    property color thirdArcColor: Theme.colorBrandLight

    width: 120
    height: 120

    onAngleChanged: requestPaint()
    onFirstArcColorChanged: requestPaint()
    onSecondArcColorChanged: requestPaint()
    onThirdArcColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        ctx.fillStyle = "transparent";
        ctx.fillRect(0, 0, width, height);
        const cx = width * 0.5;
        const cy = height * 0.5;
        const line = height * 0.04;
        const a = angle * Math.PI / 180;
        const p = 3.14;
        ctx.lineCap = "square";
        ctx.lineWidth = line;
        const arcs = [
            [firstArcColor, (height - line) / 2, a],
            [secondArcColor, (height - line) / 2 - height * 0.09, 2 * a],
            [thirdArcColor, (height - line) / 2 - height * 0.19, 3 * a]
        ];
        for (const arc of arcs) {
            ctx.strokeStyle = arc[0];
            ctx.beginPath();
            ctx.arc(cx, cy, arc[1], arc[2], 3 * p / 2 + arc[2], false);
            ctx.stroke();
        }
    }

    NumberAnimation on angle {
        id: turning
        from: 0
        to: 360
        duration: 1500
        loops: Animation.Infinite
        running: root.visible && root.enabled
    }
}
