/*
 * Declares a bike part that holds its row, its job entry and links to the parts around it, and
 * turns them into movement and looks. The three Set overloads bind it, the graph methods keep the
 * can-be flags in step with mAttached, and the colour and position pairs are filled by one call
 * and then played by Update.
 */
#pragma once
#include <string>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "game/vehicles/UnitObject.h"

class OrderUnit;
class UnitData;
enum class UnitStatus : int;

// A serviceable part of a bike: its row, its job entry, its place in the attachment graph, its
// movement and its looks.
class Unit : public tv::Component {
    TV_COMPONENT(Unit)
public:
    template <class B>
    static void Reflect(B& b) {
        // Only these three fields are registered by name here; the row, the job entry and the
        // graph links are set in code.
        b.Field("mCollision", &Unit::mCollision);
        b.Field("mBasePosition", &Unit::mBasePosition);
        b.Field("mBaseRotation", &Unit::mBaseRotation);
    }

    std::shared_ptr<OrderUnit> mOrderUnit;
    // Not owned, so the row must outlive the part's use of it.
    const UnitData* mData = nullptr;
    tv::Ref<tv::SceneObject> mCollision;
    // Children sit on this part and must come off before it; parents must be on before it can go
    // back.
    std::vector<tv::Ref<Unit>> mChilds;
    std::vector<tv::Ref<Unit>> mParents;
    bool mSelected = false;
    tv::Vec3 mBasePosition{0.0f};
    tv::Vec3 mBaseRotation{0.0f};
    // Both flags are stored results, correct only since the last SetCanBeAttached or
    // SetCanBeDetached.
    bool mCanBeAttached = false;
    bool mCanBeDetached = false;
    bool mAttached = true;
    bool mDetachingAttaching = false;
    bool mDetachByWrench = false;
    // A share of mDetachDuration, not seconds.
    float mDetachTime = 0.0f;
    // The attached place and the one just off it, both local and both recorded by Set(data).
    tv::Vec3 mPosition{0.0f};
    tv::Vec3 mDetachedPosition{0.0f};
    std::vector<UnitObject> mObjects;
    // The ends of the current move, while the colour pairs below also serve the selection pulse.
    tv::Vec3 mPositionFrom{0.0f};
    tv::Vec3 mPositionTo{0.0f};
    float mColorTime = 0.0f;
    bool mColorState = false;
    // Seconds for one half of the pulse, so a full cycle takes two.
    float mColorFade = 1.0f;
    tv::Color mColorFrom{1, 1, 1, 1};
    tv::Color mColorTo{1, 1, 1, 1};
    tv::Color mColorGlassFrom{1, 1, 1, 1};
    tv::Color mColorGlassTo{1, 1, 1, 1};

    static const tv::Color mColorGreenLighter;
    static const tv::Color mColorGreenDarker;
    static const tv::Color mColorYellowLighter;
    static const tv::Color mColorYellowDarker;
    static const tv::Color mColorRedLighter;
    static const tv::Color mColorRedDarker;
    static constexpr float mDetachDuration = 0.75f;

    void Awake() override;
    void Update() override;

    void AddRenderer(tv::MeshRenderer* renderer);

    // Binding to a row and a job.
    void Set(const UnitData* data);
    void Set();
    void Set(const std::shared_ptr<OrderUnit>& unit);
    void SetStatus(int status);
    static UnitStatus GetStatusType(int value);
    void SetRepaired();
    void SetNotRepaired();

    // Selection.
    void Select();
    void Deselect();
    void SetColorSelection(bool state);
    void SetSelection();

    // Attachment graph.
    void SetCanBeDetached();
    // Static because it walks from whichever part it is given, and only reads.
    static bool ChildrenNeedDetach(const Unit* u);
    Unit* GetFirstNeedDetached();
    void SetCanBeAttached();
    Unit* GetFirstNeedAttached();
    void SetDetachedChilds();
    void DetachMissingConnected();
    void SetDetachedInfo();

    // Detach, attach and the premium swap.
    void SetDetachedByWrench();
    void Detach();
    void Attach();
    // For putting parts on without the move or the finish check.
    void AttachWithoutCheck();
    void SetAttachDetach(bool attach);
    void SetAttached();
    void SetDetached();
    void ChangeTo(const UnitData* data);

    // Scene.
    void SetCollider(bool state);
    void SetVisibility(bool active);
    void SetPosition();
    void SetBaseValues();
    void SetDefValues();
    // Developer step: appends this part's pose on the repair stand to the data folder's
    // "Resources/RepairPositions.txt", in the stand's table format.
    void SaveReapirePos();
    static std::string RepairPositionsPath();

    // Looks.
    void SetObjectsBase();
    void SetObjectsSelected();
    void SetObjectsNeedDetach();
    void SetObjectsDetachAttach();
    void SetObjectMissing();
    void SetObjectDetached();
    void SetObjectDiagnosed(const tv::Color& color);

    bool IsMissing() const;
    bool NameContains(const char* text) const;
};
