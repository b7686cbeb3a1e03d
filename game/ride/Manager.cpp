#include "game/ride/Manager.h"

float Manager::distance = 0.0f;
bool Manager::count = false;
bool Manager::gameOver = false;
int Manager::currentCarID = 0;
tv::Ref<tv::SceneObject> Manager::damageWarning;
tv::Ref<Manager> Manager::instance;

void Manager::Awake() {}
void Manager::Start() {}
void Manager::OnDestroy() {}
void Manager::OnApplicationPause(bool) {}
void Manager::OnApplicationQuit() {}
void Manager::SetCongfig(const SceenConfig&) {}
void Manager::SetSettings() {}
void Manager::showAdOption() {}
void Manager::watchAd() {}
void Manager::skipAdOption() {}
void Manager::useTouchControls() {}
void Manager::useTiltControls() {}
void Manager::restart() {}
void Manager::garage() {}
void Manager::openScene(const std::string&) {}
void Manager::SetVolume() {}
void Manager::DeletePreferences() {}
void Manager::DistanceCounter() {}
float Manager::Earnings() const { return 0.0f; }
void Manager::PayOut() {}
tv::Routine Manager::StartSequence() { co_return; }
tv::Routine Manager::CountDown() { co_return; }
tv::Routine Manager::hideBonusText() { co_return; }
tv::Routine Manager::ShowAdOptionRoutine() { co_return; }
tv::Routine Manager::showAd() { co_return; }
tv::Routine Manager::OpenSceneRoutine(std::string) { co_return; }

nlohmann::json DumpRide() { return nullptr; }
