#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

// The workshop scene's root: start-up, the staged loading, the game clock and saving.
class Level : public tv::Component {
    TV_COMPONENT(Level)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("LoadScreen", &Level::LoadScreen);
    }

    tv::Ref<tv::SceneObject> LoadScreen;

    static Level* inst;
    static float mTimeProgress;
    // Every state file has been read; saving before that would overwrite unread files.
    static bool mLoaded;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    static void Save();
    // Every save file as one set, whatever the state of the start-up.
    static void SaveFiles();
    static void Load();
    void SL();
    static void SetCamera(bool ortographic, float size);
    void cheat();

    // The clock of one frame: adds the frame's game time and passes at most one whole second.
    // Returns true when a second passed.
    static bool UpdateTime(float deltaTime);

private:
    // The quit has saved; the scene's end after it does not save again.
    static bool mQuitSaved;
    tv::Routine SlowLoading();
    tv::Routine Starter();
    void DeveloperKeys();
};
