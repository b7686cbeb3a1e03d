#include "game/core/Ledger.h"
#include "game/workshop/PanelLeftRepair.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "game/core/Audio.h"
#include "game/core/Helper.h"
#include "game/core/Player.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelTop.h"
#include "game/workshop/UnitRepair.h"

namespace {

struct Kind {
    const char* type;
    int coins;
    TranslateState question;
};

// In the order the running game is looked for.
const Kind kKinds[] = {
    {"R", 1, TranslateState::CoinsRepair},
    {"C", 2, TranslateState::CoinsRepair},
    {"F", 2, TranslateState::CoinsRepair},
    {"S", 1, TranslateState::CoinsToolScrew},
    {"AC", 2, TranslateState::CoinsAirConditioning},
    {"V", 2, TranslateState::CoinsVulcanization},
};

const Kind* KindOf(const std::string& type) {
    for (const Kind& k : kKinds)
        if (type == k.type) return &k;
    return nullptr;
}

bool BenchRunning() {
    UnitRepair* bench = Player::mUnitRepair.get();
    return bench && bench->enabled();
}

}  // namespace

PanelLeftRepair::Game& PanelLeftRepair::GameOf(const std::string& kind) {
    static std::map<std::string, Game> games;
    return games[kind];
}

void PanelLeftRepair::Awake() {
    PanelSide::Awake();
    tv::SceneObject* icon = gameObject()->Find("ButtonRotate/Icon");
    mRepairIcon = icon ? icon->GetComponent<tv::Image>() : nullptr;
    tv::SceneObject* progress = gameObject()->Find("Repair/Progress");
    mProgress = progress ? progress->GetComponent<tv::Text>() : nullptr;
    if (!mRepairIcon || !mProgress) tv::Log::Warning("Not found repair panel element: ButtonRotate/Icon or Repair/Progress");
}

void PanelLeftRepair::Start() {
    PanelSide::Start();
}

void PanelLeftRepair::Set(const std::shared_ptr<tv::Sprite>& icon) {
    if (tv::Image* image = mRepairIcon.get()) {
        image->sprite = icon;
        image->SetNativeSize();
    }
    for (const Kind& k : kKinds) {
        const std::string type = k.type;
        bool running = false;
        if (type == "R") {
            running = BenchRunning();
        } else {
            const Game& game = GameOf(type);
            running = game.running && game.running();
        }
        if (running) {
            mType = type;
            return;
        }
    }
}

void PanelLeftRepair::UpdateProgress(float count, float max) {
    if (tv::Text* t = mProgress.get()) t->SetText(std::to_string(Helper::ToPercent(count, max)) + "%");
}

void PanelLeftRepair::UpdateProgress(float progress) {
    const float rounded = std::nearbyint(progress);  // halves to the even neighbour
    const int percent = static_cast<int>(std::clamp(rounded, 0.0f, 100.0f));
    if (tv::Text* t = mProgress.get()) t->SetText(std::to_string(percent) + "%");
}

void PanelLeftRepair::onCoins() {
    const Kind* kind = KindOf(mType);
    PanelQuestion* q = Interface::mPanelQuestion.get();
    if (kind && q) {
        mCoins = kind->coins;
        tv::Ref<PanelLeftRepair> self(this);
        q->Set(kind->question, [self] {
            if (PanelLeftRepair* p = self.get()) p->onYes();
        }, [self] {
            if (PanelLeftRepair* p = self.get()) p->onNo();
        }, mCoins);
    }
    if (q) q->Show();
    Audio::PlayOneTime(SoundType::Tap);
}

void PanelLeftRepair::onYes() {
    tv::Ref<PanelLeftRepair> self(this);
    Ledger::Cause cause("coinskip", "repair");
    Player::BuyByCoins(mCoins, [self] {
        if (PanelLeftRepair* p = self.get()) p->CoinsEvent();
    }, nullptr);
}

void PanelLeftRepair::onNo() {
    if (PanelQuestion* q = Interface::mPanelQuestion.get()) q->Hide();
    if (PanelTop* top = Interface::mPanelTop.get()) top->SetButtons(top->enabled(), 1);
}

void PanelLeftRepair::CoinsEvent() {
    if (!KindOf(mType)) return;
    if (mType == "R") {
        if (UnitRepair* bench = Player::mUnitRepair.get(); bench && bench->enabled()) bench->Done();
        return;
    }
    if (std::function<void()> done = GameOf(mType).done) done();
}
