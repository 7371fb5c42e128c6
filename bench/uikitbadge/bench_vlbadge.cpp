// Creating the status badges of a long list: 1,000 VLBadge delegates against 1,000 plain
// rectangles with a label, in the same run, so the ratio does not depend on the machine.
#include "kitcreationbench.h"

namespace {

const char *const kBadge =
    R"(VLBadge { required property int index; size: "m"; type: index % 2 ? "info" : "secondary"; text: "Готово " + index })";

const char *const kPlain = R"(Rectangle {
            required property int index
            height: 24; width: label.width + 24; radius: 12
            color: index % 2 ? "#404040" : "#64CC64"
            Text { id: label; anchors.centerIn: parent; color: "#FFFFFF"; font.pixelSize: 12; text: "Готово " + index }
        })";

} // namespace

int main(int argc, char *argv[])
{
    return runKitCreationBench(argc, argv, {1000, kPlain, kBadge, "plain delegates", "VLBadge delegates", "VLBadge"});
}
