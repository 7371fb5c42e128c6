// Creating the buttons of a long list: 1,000 TextButtons without icons against 1,000 plain
// rectangles with a label, in the same run, so the ratio does not depend on the machine.
#include "kitcreationbench.h"

namespace {

const char *const kTextButton =
    R"(TextButton { required property int index; size: "s"; type: index % 2 ? "stroke" : "primary"; text: "Стол " + index })";

const char *const kPlain = R"(Rectangle {
            required property int index
            height: 40; width: label.width + 32; radius: 12
            color: index % 2 ? "transparent" : "#009CF3"
            Text { id: label; anchors.centerIn: parent; color: "#FFFFFF"; font.pixelSize: 14; font.bold: true; text: "Стол " + index }
            MouseArea { anchors.fill: parent }
        })";

} // namespace

int main(int argc, char *argv[])
{
    return runKitCreationBench(argc, argv, {1000, kPlain, kTextButton, "plain buttons", "TextButtons without icons", "TextButton"});
}
