/*
 * Serves all repair games with one side panel: an icon, a progress text and a coin skip that
 * finishes the running game. Games put a running test and a finish function into a shared map by
 * kind, while the bench, kind "R", is asked directly. Set finds the running kind and stores it in
 * mType. The skip then goes from onCoins through the question to onYes, BuyByCoins and CoinsEvent,
 * and the game is tested again before paying and before finishing.
 */
#include "game/workshop/PanelLeftRepair.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "game/core/Audio.h"
#include "game/core/Helper.h"
#include "game/core/Ledger.h"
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

// "You don't have enough Coins!", as the buy dialog says it.
constexpr auto kNotEnoughCoins = static_cast<TranslateState>(52);

// Points into the static table, so the result stays valid; null means the kind has no coin skip.
const Kind* KindOf(const std::string& type) {
    for (const Kind& k : kKinds)
        if (type == k.type) return &k;
    return nullptr;
}

// A bench can exist without a repair going on, so its enabled state is what counts.
bool BenchRunning() {
    UnitRepair* bench = Player::mUnitRepair.get();
    return bench && bench->enabled();
}

}  // namespace

PanelLeftRepair::Game& PanelLeftRepair::GameOf(const std::string& kind) {
    // Created on the first call, so games can register at any time. Asking for an unknown kind
    // adds an entry with empty functions, and returned references stay valid as the map grows.
    static std::map<std::string, Game> games;
    return games[kind];
}

void PanelLeftRepair::Awake() {
    PanelSide::Awake();
    tv::SceneObject* icon = gameObject()->Find("ButtonRotate/Icon");
    mRepairIcon = icon ? icon->GetComponent<tv::Image>() : nullptr;
    tv::SceneObject* progress = gameObject()->Find("Repair/Progress");
    mProgress = progress ? progress->GetComponent<tv::Text>() : nullptr;
    tv::SceneObject* price = gameObject()->Find("ButtonCoinsRepair/Count");
    mCoinsPrice = price ? price->GetComponent<tv::Text>() : nullptr;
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
    // The first running kind in table order wins. If none runs, mType and the price text keep
    // their previous values.
    for (const Kind& k : kKinds) {
        const std::string type = k.type;
        bool running = false;
        if (type == "R") {
            running = BenchRunning();
        } else {
            const Game& game = GameOf(type);
            // The function itself is tested first, because calling an empty std::function throws.
            running = game.running && game.running();
        }
        if (running) {
            mType = type;
            if (tv::Text* t = mCoinsPrice.get()) t->SetText(std::to_string(k.coins));
            return;
        }
    }
}

void PanelLeftRepair::UpdateProgress(float count, float max) {
    if (tv::Text* t = mProgress.get()) t->SetText(std::to_string(Helper::ToPercent(count, max)) + "%");
}

void PanelLeftRepair::UpdateProgress(float progress) {
    const float rounded = std::nearbyint(progress);  // halves to the even neighbour
    // Clamped before the cast: 104.2 shows as 100% and -3 as 0%, while 86.5 has already been
    // rounded to 86.
    const int percent = static_cast<int>(std::clamp(rounded, 0.0f, 100.0f));
    if (tv::Text* t = mProgress.get()) t->SetText(std::to_string(percent) + "%");
}

bool PanelLeftRepair::Running(const std::string& type) {
    if (!KindOf(type)) return false;
    if (type == "R") return BenchRunning();
    const Game& game = GameOf(type);
    return game.running && game.running();
}

void PanelLeftRepair::onCoins() {
    const Kind* kind = KindOf(mType);
    PanelQuestion* q = Interface::mPanelQuestion.get();
    if (kind && q) {
        mCoins = kind->coins;
        tv::Ref<PanelLeftRepair> self(this);
        // The kind is copied when the question opens. If Set has recorded another kind by the time
        // of the answer, a yes is ignored, since mCoins was the price of the earlier one.
        const std::string type = mType;
        q->Set(kind->question, [self, type] {
            if (PanelLeftRepair* p = self.get(); p && p->mType == type) p->onYes();
        }, [self] {
            if (PanelLeftRepair* p = self.get()) p->onNo();
        }, mCoins);
    }
    if (q) q->Show();
    Audio::PlayOneTime(SoundType::Tap);
}

// The skip buys only a game still open: one that finished by itself under the question takes
// no coins and counts nothing again.
void PanelLeftRepair::onYes() {
    if (!Running(mType)) {
        tv::Log::Info("Coin skip answered after its game closed: nothing bought");
        return;
    }
    // Read before the purchase, which changes the balance: with 2 coins and a price of 2, the same
    // test afterwards would see 0 and wrongly report too few.
    const bool enough = Player::mCoins >= mCoins;
    tv::Ref<PanelLeftRepair> self(this);
    Ledger::Cause cause("coinskip", "repair");
    Player::BuyByCoins(mCoins, [self] {
        if (PanelLeftRepair* p = self.get()) p->CoinsEvent();
    }, nullptr);
    if (enough) return;
    if (PanelQuestion* q = Interface::mPanelQuestion.get()) {
        q->Set(kNotEnoughCoins, nullptr, nullptr);
        q->Show();
    }
}

void PanelLeftRepair::onNo() {
    if (PanelQuestion* q = Interface::mPanelQuestion.get()) q->Hide();
    if (PanelTop* top = Interface::mPanelTop.get()) top->SetButtons(top->enabled(), 1);
}

void PanelLeftRepair::CoinsEvent() {
    // Tested once more, because this runs as a callback and the game may have ended since onYes.
    if (!Running(mType)) return;
    if (mType == "R") {
        if (UnitRepair* bench = Player::mUnitRepair.get()) bench->Done();
        return;
    }
    // The function is copied out of the map before the call, so a game may replace or clear its
    // own entry while finishing.
    if (std::function<void()> done = GameOf(mType).done) done();
}
