#pragma once

enum class ToolType : int;

// The workshop building in the scene: its pieces under the workshop object.
class Building {
public:
    static int mSelected;
    static int MotorToMoveUp;
    static int mRank;
    static int mElementRank;

    // Places the marker set of the building in use: the places of the two tool stations.
    static void SetMarkers();
    // Places tool set `index` (1 to 3) of one kind on its marker and makes it the set in use.
    static void SetTool(ToolType type, int index);
};
