/*
 * Runs the idle view around the lift: the camera circles a pivot, a drag steers it, and a tap on
 * the bike asks whether to start the job. SetOrder puts the job's bike in Player::mCar and
 * ResetPOs places it; OrderStart then switches this view off and starts the bike's own, and
 * RemoveCar gives the bike back to the pool and calls Show. The base camera pose is static, so it
 * outlives the component. OrderStart installs a shifted projection that Show removes again. Two
 * small components at the end turn a displayed object and request a screenshot.
 */
#include "game/workshop/Workshop.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/runner/SceneDump.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/frame/GameInput.h"
#include "game/core/Player.h"
#include "game/core/PoolManager.h"
#include "game/career/Building.h"
#include "game/career/BuildingElementData.h"
#include "game/jobs/Order.h"
#include "game/minigames/ToolData.h"
#include "game/jobs/PrivateGarageData.h"
#include "game/minigames/Tutorial.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelTop.h"
#include "game/vehicles/CarBuilder.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/PanelRight.h"
#include "game/workshop/PanelRightSingle.h"
#include "game/workshop/SingleCar.h"

tv::Vec3 Workshop::mBaseCameraPos{0.0f};
tv::Quat Workshop::mBaseCameraRot{1, 0, 0, 0};
tv::Mat4 Workshop::mBaseCameraMatrix{1.0f};
float Workshop::mBaseCameraCenter = 0.05f;
bool Workshop::mTouch = false;
float Workshop::mRotating = 0.0f;
float Workshop::mRotatingSelect = 5.0f;
tv::Vec3 Workshop::mPosition{0.0f};
float Workshop::mSpeed = 10.0f;
float Workshop::mSpeedRotationX = 150.0f;
float Workshop::mSpeedRotationY = 2.5f;
float Workshop::mMoveUpMax = 1.5f;
float Workshop::mMoveDownMin = 0.5f;
tv::Ref<Workshop> Workshop::instance;

void Workshop::Awake() {
    tv::PlatformServices::Record("Device", "ScreenSleep", {"off"});
    PrivateGarageData::UpdateData();
    instance.Reset(this);
    Player::mWorkshop.Reset(this);
    Player::mMiniGame = false; // a workshop just loaded has no mini-game open
    // The callback looks the workshop up when it runs instead of capturing this, so it does
    // nothing once OnDestroy has cleared instance.
    PanelTop::onGoToGarage = [] {
        if (Workshop* w = instance.get()) w->GoToGarage();
    };
    mCamera.Reset(tv::SceneManager::Find("/Camera"));
    mCameraPivot.Reset(tv::SceneManager::Find("/CameraPivot"));
    tv::Camera* cam = tv::Camera::main();
    if (cam && mCameraPivot) cam->transform().LookAt(mCameraPivot->transform().position());
    // A zero position means the pose has not been taken yet; a later Awake finds it filled and
    // keeps it. It is read after the LookAt above, so the stored rotation already faces the pivot.
    if (cam && mBaseCameraPos == tv::Vec3(0.0f)) {
        mBaseCameraPos = cam->transform().position();
        mBaseCameraRot = cam->transform().rotation();
        // In a perspective projection this term ends up independent of depth, so the whole picture
        // moves vertically by one amount: 0.05 on a scale from -1 to 1 is 2.5 percent of the view
        // height.
        mBaseCameraMatrix = cam->projectionMatrix();
        // Column-major: row 1, column 2 is [2][1].
        mBaseCameraMatrix[2][1] += mBaseCameraCenter;
    }
}

void Workshop::OnDestroy() {
    // If another workshop has already run its Awake, instance points to that one, and the late
    // destruction of this one must not clear the state they share.
    if (instance.get() != this) return;
    instance.Reset();
    // The scene goes, and the bench and every repair game with it: none of them stays open.
    Player::mMiniGame = false;
    PanelRightSingle::onClick = nullptr;
    StopGameTutorials();
}

// The camera part runs before the press and release part. On the frame of a press the camera
// therefore still orbits, and on the frame of a release the last movement is added to mRotating
// before the tap test reads it.
void Workshop::Update() {
    tv::SceneObject* camObj = mCamera.get();
    tv::SceneObject* pivot = mCameraPivot.get();
    if (InGarage && camObj && pivot) {
        const tv::Vec3 centre = pivot->transform().position();
        // During a tutorial the orbit goes on even under a held pointer. The drag branch is
        // skipped then, so mRotating stays zero and the release counts as a tap at the pressed
        // position.
        if (!mTouch || Tutorial::mActive) {
            camObj->transform().RotateAround(centre, {0, -1, 0}, tv::Time::deltaTime * mSpeed);
        } else {
            const tv::Vec3 p = GameInput::GetPosition();
            const tv::Vec2 d = GameInput::GetDeltaPos(mPosition);
            const float w = static_cast<float>(std::max(1, tv::Input::screenWidth()));
            const float h = static_cast<float>(std::max(1, tv::Input::screenHeight()));
            // Sums the path travelled, not the distance from the start, so a drag that returns to
            // its origin is still no tap. On a screen 1920 wide, about 64 pixels sideways give 64
            // / 1920 * 150 = 5, the limit in mRotatingSelect.
            mRotating += (std::fabs(d.x / w) + std::fabs(d.y / h)) * mSpeedRotationX;
            camObj->transform().RotateAround(centre, {0, 1, 0}, d.x / w * mSpeedRotationX);
            tv::Transform& pt = pivot->transform();
            // A drag over the full height asks for 2.5 units, but the clamp below keeps the pivot
            // between 0.5 and 1.5. The camera keeps its place and only turns to follow the pivot.
            pt.Translate(pt.up() * (d.y / h * mSpeedRotationY));
            tv::Vec3 pos = pt.position();
            if (pos.y < mMoveDownMin) pos.y = mMoveDownMin;
            if (pos.y > mMoveUpMax) pos.y = mMoveUpMax;
            pt.SetPosition(pos);
            camObj->transform().LookAt(pt.position());
            // Moving the reference each frame makes the next delta one frame's movement; otherwise
            // the whole drag would be applied again every frame. The tap ray below also starts
            // from this position.
            mPosition = p;
        }
    }
    if (!mTouch && GameInput::GetDown() && !GameInput::GetOverUI()) {
        mTouch = true;
        mRotating = 0.0f;
        mPosition = GameInput::GetPosition();
        return;
    }
    if (mTouch && GameInput::GetUp()) {
        mTouch = false;
        if (mRotating >= mRotatingSelect) return;
        // A tap reaches the bike only while no dialog or list covers it.
        if (Panel::AnyShowed()) return;
        tv::Camera* cam = tv::Camera::main();
        if (!cam) return;
        if (!tv::Physics::Raycast(cam->ScreenPointToRay(mPosition), mHit)) return;
        // The ray may hit any nested part, while the tag is checked on the topmost object. A bike
        // must therefore have no parent in the scene, or taps on it would be ignored.
        tv::SceneObject* root = mHit.gameObject();
        while (root && root->parent()) root = root->parent();
        if (!root || root->tag != "Car") return;
        if (auto* q = Interface::mPanelQuestion.get()) {
            q->Set(TranslateState::ServiceStart, [] { if (instance) instance->OrderStart(); },
                   [] { if (instance) instance->OrderCancel(); });
            q->Show();
        }
        Audio::PlayOneTime(SoundType::Popup);
        if (Tutorial::mActive) Tutorial::SetNext("SelectCar");
    }
}

// Each early return before Player::mCar is assigned leaves the previous bike in place there.
void Workshop::SetOrder(const std::shared_ptr<Order>& order) {
    if (!order) return;
    auto tmpl = Content::GetCar(order->mCar);
    if (!tmpl) return;
    const std::string model = ToString(order->mCar);
    tv::SceneObject* obj = PoolManager::CreateCar(tmpl, nullptr, model);
    if (!obj) return;
    // A bike template is a placeholder hierarchy: assembled once, the bike then lives in the pool.
    if (auto* builder = obj->GetComponent<CarBuilder>()) {
        obj->name = model;
        builder->Build();
        // The builder is a component of the placeholder, so the finished bike is fetched from it
        // before the placeholder is destroyed.
        tv::SceneObject* bike = builder->mCar.get();
        tv::SceneObject::Destroy(obj);
        if (!bike) return;
        obj = bike;
    }
    Player::mCar.Reset(obj->GetComponent<SingleCar>());
    // ResetPOs works on Player::mCar, so that must be set first. Placing the bike before it is
    // activated keeps it from appearing at its old position.
    ResetPOs();
    obj->SetActive(true);
    if (SingleCar* car = Player::mCar.get()) car->SetOrder(order);
}

void Workshop::ResetPOs() {
    SingleCar* car = Player::mCar.get();
    if (!car) return;
    tv::SceneObject* bike = car->gameObject();
    tv::Camera* cam = tv::Camera::main();
    const int v = Building::MotorToMoveUp;
    if (v == 0) {
        bike->transform().SetPosition(tv::Vec3(0.0f));
        if (cam) {
            tv::Vec3 p = cam->transform().position();
            cam->transform().SetPosition({p.x, 1.4f, p.z});
        }
        return;
    }
    // The model number follows the first underscore: a name ending in _3 gives n = 3 and the list
    // Car3Pos, and v = 2 then picks its second slot. A name without a number gives 0 and, like an
    // absent or empty slot, leaves bike and camera where they are.
    const std::string& name = bike->name;
    const size_t us = name.find('_');
    const int n = us == std::string::npos ? 0 : std::atoi(name.c_str() + us + 1);
    const std::vector<tv::Ref<tv::SceneObject>>* slots[] = {&Car1Pos, &Car2Pos, &Car3Pos, &Car4Pos, &Car5Pos, &Car6Pos};
    if (n < 1 || n > 6) return;
    const auto& list = *slots[n - 1];
    if (v - 1 >= static_cast<int>(list.size()) || !list[v - 1]) return;
    const tv::Vec3 slot = list[v - 1]->transform().position();
    bike->transform().SetPosition(slot);
    // Heights follow the slot: at slot height 0.5, model 3 gets the camera at 2.1 and the pivot at
    // 1.7. Only y is changed, so the orbit angle is kept.
    const float camY = slot.y + (n == 1 ? 1.4f : 1.6f);
    const float pivotY = n == 1 ? 1.6f : slot.y + 1.2f;
    if (cam) {
        tv::Vec3 p = cam->transform().position();
        cam->transform().SetPosition({p.x, camY, p.z});
    }
    if (auto* pv = m_camPivot.get()) {
        tv::Vec3 p = pv->transform().position();
        pv->transform().SetPosition({p.x, pivotY, p.z});
    }
}

void Workshop::Show() {
    if (tv::Camera* cam = tv::Camera::main()) {
        cam->ResetProjectionMatrix();
        cam->transform().SetPosition(mBaseCameraPos);
        cam->transform().SetRotation(mBaseCameraRot);
    }
    SetEnabled(true);
    gameObject()->SetActive(true);
    if (auto* right = Interface::mPanelRight.get()) right->Hide();
}

void Workshop::RemoveCar() {
    if (SingleCar* car = Player::mCar.get()) {
        // ShowBody is needed only when this view is off, as OrderStart leaves it for the service.
        if (!isActiveAndEnabled()) car->ShowBody();
        car->SetBaseValues();
        // SetShown takes an enabled car as the sign of a running service, so the flag is cleared
        // before the bike goes back to the pool.
        car->SetEnabled(false);
        car->gameObject()->SetActive(false);
        PoolManager::DestroyCar(car->gameObject());
    }
    Player::mCar.Reset();
    Order::mService = false;
    PanelDetached::RemoveAll();
    if (auto* top = Interface::mPanelTop.get()) {
        top->SetServiceButton(false);
        top->HideBonusTimer();
    }
    Show();
}

void Workshop::SetShown(bool shown, bool behaviour) {
    // While a bike is serviced its room stays around it and does not react.
    const SingleCar* car = Player::mCar.get();
    const bool service = car && car->enabled();
    gameObject()->SetActive(shown || service);
    SetEnabled(behaviour && !service);
}

void Workshop::OrderStart() {
    // The room stays around the bike; only its own view stops.
    SetEnabled(false);
    if (tv::Camera* cam = tv::Camera::main()) {
        cam->SetProjectionMatrix(mBaseCameraMatrix);
        tv::Transform& t = cam->transform();
        t.SetPosition(t.position() + tv::Vec3(0, 1, 0));
        // Pitch comes from the stored pose, while yaw stays as the orbit left it, so the service
        // opens from the side the player was looking at.
        const tv::Vec3 base = tv::math::ToEuler(mBaseCameraRot);
        const tv::Vec3 now = t.eulerAngles();
        t.SetEulerAngles({base.x, now.y, now.z});
    }
    // The bike stays on the lift's deck, which is the floor of its view.
    if (SingleCar* car = Player::mCar.get()) car->StartOrder();
    if (auto* top = Interface::mPanelTop.get()) {
        top->SetServiceButton(true);
        top->SetButtons(true);
    }
}

void Workshop::OrderCancel() {
    if (auto* top = Interface::mPanelTop.get()) {
        top->SetServiceButton(false);
        top->SetButtons(true);
    }
}

// With InGarage off, Update neither orbits nor steers the camera, but it still handles presses and
// taps.
void Workshop::GoToGarage() {
    InGarage = false;
    tv::Camera* cam = tv::Camera::main();
    if (cam && mCameraPivot) cam->transform().LookAt(mCameraPivot->transform().position());
}

void Workshop::BackToGarage() { InGarage = true; }

tv::SceneObject* Workshop::ChildContaining(const char* key) const {
    for (const auto& c : gameObject()->children())
        if (c->name.find(key) != std::string::npos) return c.get();
    return nullptr;
}

// The keys stand in the order of the enum's values, so a change to one needs the same change to
// the other. The first child whose name contains the key is returned, or null.
tv::SceneObject* Workshop::ElementActive(BuildingElementType type) const {
    static const char* keys[] = {"Brama", "Podloga", "Sciana", "Sufit", "Szafy", "Wentylacja", "Detale"};
    const int i = static_cast<int>(type);
    if (i < 0 || i >= 7) return nullptr;
    return ChildContaining(keys[i]);
}

tv::SceneObject* Workshop::MarkerActive() const { return ChildContaining("Marker"); }

tv::SceneObject* Workshop::ToolActive(ToolType type) const {
    if (type == ToolType::Toolbox) return ChildContaining("Narzedzia");
    if (type == ToolType::Vulcanization) return ChildContaining("Wulkanizacja");
    return nullptr;
}

void rotateCar::Start() { rotation = tv::Vec3(0.0f); }

void rotateCar::Update() {
    const tv::Vec2 mouse = tv::Input::mousePosition();
    // Taking the reference on the press makes the first offset zero; otherwise the object would
    // jump by the distance moved since the last drag.
    if (tv::Input::GetMouseButtonDown(0)) mouseReference = mouse;
    if (tv::Input::GetMouseButton(0)) {
        mouseOffset = mouse - mouseReference;
        // Both axes add up to one turn about y: with sensitivity 0.4, an offset of 10 and 5 gives
        // -(10 + 5) * 0.4 = -6.
        rotation.y = -(mouseOffset.x + mouseOffset.y) * sensitivity;
        transform().Rotate(rotation);
        mouseReference = mouse;
    } else {
        transform().Rotate({0.0f, sensitivity, 0.0f});
    }
}

std::string Snap::Path() { return tv::Application::persistentDataPath + "Snap.png"; }

void Snap::Update() {
    if (Helper::IsEditor() && tv::Input::GetKeyDown("z")) tv::SceneDump::RequestScreenshot(Path());
}
