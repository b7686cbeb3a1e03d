#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/physics/Physics.h"

class Building;
class Order;
enum class BuildingElementType : int;
enum class ToolType : int;

// The idle workshop view: the camera orbits the lift, a tap on the bike asks to start the
// service; puts a job's bike on the lift and takes it off again.
class Workshop : public tv::Component {
    TV_COMPONENT(Workshop)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("Car1Pos", &Workshop::Car1Pos);
        b.Field("Car2Pos", &Workshop::Car2Pos);
        b.Field("Car3Pos", &Workshop::Car3Pos);
        b.Field("Car4Pos", &Workshop::Car4Pos);
        b.Field("Car5Pos", &Workshop::Car5Pos);
        b.Field("Car6Pos", &Workshop::Car6Pos);
        b.Field("m_camPivot", &Workshop::m_camPivot);
    }

    std::shared_ptr<Building> mBuilding;
    std::vector<tv::Ref<tv::SceneObject>> Car1Pos, Car2Pos, Car3Pos, Car4Pos, Car5Pos, Car6Pos;
    tv::Ref<tv::SceneObject> m_camPivot;
    bool InGarage = true;
    tv::Ref<tv::SceneObject> mCamera;
    tv::Ref<tv::SceneObject> mCameraPivot;
    tv::Ref<tv::SceneObject> mToolsMarker;
    tv::Ref<tv::SceneObject> mVulcanizationMarker;
    tv::RaycastHit mHit;

    static tv::Vec3 mBaseCameraPos;
    static tv::Quat mBaseCameraRot;
    static tv::Mat4 mBaseCameraMatrix;
    static float mBaseCameraCenter;
    static bool mTouch;
    static float mRotating;
    static float mRotatingSelect;
    static tv::Vec3 mPosition;
    static float mSpeed;
    static float mSpeedRotationX;
    static float mSpeedRotationY;
    static float mMoveUpMax;
    static float mMoveDownMin;
    static tv::Ref<Workshop> instance;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetOrder(const std::shared_ptr<Order>& order);
    void Show();
    void RemoveCar();
    void ResetPOs();
    // Shows or hides the room and switches its own view on or off; during a service the room
    // stays shown and its view off whatever is asked.
    void SetShown(bool shown, bool behaviour);
    void OrderStart();
    void OrderCancel();
    void GoToGarage();
    void BackToGarage();
    tv::SceneObject* ElementActive(BuildingElementType type) const;
    tv::SceneObject* MarkerActive() const;
    tv::SceneObject* ToolActive(ToolType type) const;

private:
    tv::SceneObject* ChildContaining(const char* key) const;
};

// A turntable for a displayed bike: spins slowly, and turns with the held left mouse button.
class rotateCar : public tv::Component {
    TV_COMPONENT(rotateCar)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("sensitivity", &rotateCar::sensitivity);
    }

    float sensitivity = 0.0f;
    tv::Vec2 mouseReference{0.0f};
    tv::Vec2 mouseOffset{0.0f};
    tv::Vec3 rotation{0.0f};

    void Start() override;
    void Update() override;
};

// Developer key: Z saves a picture of the game view (developer build only).
class Snap : public tv::Component {
    TV_COMPONENT(Snap)
public:
    template <class B>
    static void Reflect(B&) {}

    void Update() override;
    // The picture's file: in the data folder, beside the save files.
    static std::string Path();
};
