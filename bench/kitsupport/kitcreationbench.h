#pragma once

// Creating a long list of one kit control against the same number of plain items of the same
// shape, in the same run, so the ratio does not depend on the machine. Each list is a Column with a
// Repeater of `count` delegates; a delegate gets its `index` as a required property.
struct KitCreationBench
{
    int count;                  // delegates in each list
    const char *plainDelegate;  // QML of one plain item (Qt Quick only)
    const char *kitDelegate;    // QML of one kit control (the kit imported)
    const char *plainLabel;     // e.g. "plain delegates"
    const char *kitLabel;       // e.g. "VLBadge delegates"
    const char *kitName;        // e.g. "VLBadge", for the ratio line
};

class QObject;

// The objects one delegate of a created list is made of: the first item under `list` that is not
// its Repeater, with every QObject below it (items, loaders, bindings, components, pens,
// anchors); 0 when the list holds no delegate.
int objectsPerDelegate(QObject *list);

// Warms both lists up, takes the best of several rounds of each, prints both times and the
// ratio, and returns the process's exit code (1 on a QML error).
int runKitCreationBench(int argc, char *argv[], const KitCreationBench &bench);
