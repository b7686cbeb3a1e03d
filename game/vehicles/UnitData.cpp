/*
 * Decodes a part's text key into the names, group, premium role, type and points of a UnitData,
 * and defines the sort order of such parts. Both constructors hand over to Set, which does all the
 * decoding. Set leaves the links between rows, mPremiumBase and mPremiums, alone; GetPremiumPart
 * relies on mPremiums being filled. UnitDataSort reads only the level and the decoded mName.
 */
#include "game/vehicles/UnitData.h"
#include "game/core/Helper.h"

#include "engine/core/Log.h"

namespace {

std::string RemoveAll(std::string text, char c) {
    std::erase(text, c);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// Primary weight of a character: punctuation first ('_' among it), then digits, then letters
// without regard to case.
int PrimaryWeight(char c) {
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
    // would sort before everything else.
    const auto u = static_cast<unsigned char>(c);
    // The classes sit in bands 0x100 apart so they cannot overlap: '_' gives 0x15F, '7' gives
    // 0x207, and 'b' and 'B' both give 0x301.
    if (IsDigit(c)) return 0x200 + (c - '0');
    if (IsLower(c)) return 0x300 + (c - 'a');
    if (IsUpper(c)) return 0x300 + (c - 'A');
    if (u >= 0x80) return 0x400 + u;
    return 0x100 + u;
}

} // namespace

UnitData::UnitData(const std::string& name, const std::string& detachDir, const std::string& detached,
                   const std::string& services, int level, int price, const std::string& code,
                   TranslateState unitName, const std::string& icon) {
    Set(name, detachDir, detached, services, level, price, WrenchState::None, code, unitName, icon);
}

UnitData::UnitData(const std::string& name, const std::string& detachDir, const std::string& detached,
                   const std::string& services, int level, int price, WrenchState wrench,
                   const std::string& code, TranslateState unitName, const std::string& icon) {
    Set(name, detachDir, detached, services, level, price, wrench, code, unitName, icon);
}

// The key "A_K1_Kolo+X:G" gives mGroup "K1", mName "A_K1_KoloX", mPart "A_K_KoloX", mPartGroup
// "A_K_Kolo", mPremiumGroup "A_K1_Kolo", mPremiumName "X" and mRepairGroup "G". The repair group
// and premium fields are written only when their marker is present, so Set expects a freshly made
// object.
void UnitData::Set(const std::string& name, const std::string& detachDir, const std::string& detached,
                   const std::string& services, int level, int price, WrenchState wrench,
                   const std::string& code, TranslateState unitName, const std::string& icon) {
    std::string key = name;
    if (name.find(':') != std::string::npos) {
        const auto pieces = Helper::Split(name, ':');
        key = pieces[0];
        mRepairGroup = pieces[1];
    }

    // Missing pieces become empty strings, and pieces after the third are ignored.
    const auto keyPieces = Helper::Split(key, '_');
    const std::string model = keyPieces[0];
    mGroup = keyPieces.size() > 1 ? keyPieces[1] : std::string();
    const std::string partText = keyPieces.size() > 2 ? keyPieces[2] : std::string();

    std::string baseText = partText;
    std::string shownText = partText;
    // '@' is tested first, so a key holding both markers counts as a base part.
    if (partText.find('@') != std::string::npos) {
        mPremium = PremiumState::Base;
        baseText = RemoveAll(partText, '@');
        shownText = baseText;
        // The base and its variants get the same text here, "A_K1_Kolo" for both "Kolo@" and
        // "Kolo+X", which is what ties them together.
        mPremiumGroup = model + "_" + mGroup + "_" + baseText;
    } else if (const auto plus = partText.find('+'); plus != std::string::npos) {
        mPremium = PremiumState::Part;
        baseText = partText.substr(0, plus);
        shownText = RemoveAll(partText, '+');
        mPremiumName = partText.substr(plus + 1);
        mPremiumGroup = model + "_" + mGroup + "_" + baseText;
    }

    // Only the first letter is kept, so the same part in groups "K1" and "K2" shares one mPart and
    // thus one saved repair pose.
    const std::string groupLetter = mGroup.empty() ? std::string() : mGroup.substr(0, 1);
    mName = model + "_" + mGroup + "_" + shownText;
    mPart = model + "_" + groupLetter + "_" + shownText;
    mPartGroup = model + "_" + groupLetter + "_" + baseText;

    mNotVeryOften = shownText.find("Klocek") != std::string::npos || shownText.find("Tarcza") != std::string::npos;

    mDetachDir = detachDir;
    mDetached.clear();
    for (auto& piece : Helper::Split(detached, '|'))
        if (!piece.empty()) mDetached.push_back(piece);
    mServices = services;
    mLevel = level;
    mPrice = price;
    mWrench = wrench;
    mCode = code;
    mUnitName = unitName;
    mIcon = icon;

    // An empty group becomes '\0' and ends in the default case with its warning; 'C' gives the
    // same values but is a known group, so it is not logged.
    switch (groupLetter.empty() ? '\0' : groupLetter[0]) {
    case 'K':
        mType = UnitState::Wheel;
        mPoints = mName.find("Kolo") != std::string::npos ? 6 : 2;
        break;
    case 'S': mType = UnitState::Engine; mPoints = 6; break;
    case 'P': mType = UnitState::Chassis; mPoints = 4; break;
    case 'R': mType = UnitState::Light; mPoints = 8; break;
    case 'O': mType = UnitState::Window; mPoints = 8; break;
    case 'W': mType = UnitState::Dashboard; mPoints = 10; break;
    case 'C': mType = UnitState::None; mPoints = 0; break;
    default:
        mType = UnitState::None;
        mPoints = 0;
        tv::Log::Warning("Unknown group: " + shownText);
        break;
    }
}

// The order of mPremiums decides between several matches, and an empty `premium` matches the first
// entry. The returned part is not owned by the caller.
UnitData* UnitData::GetPremiumPart(const std::string& premium) const {
    for (UnitData* unit : mPremiums)
        if (unit->mPart.find(premium) != std::string::npos) return unit;
    return nullptr;
}

// Weights decide first, then length, then case: "a_b" comes before "a1", and "Kolo" before
// "kolo2". Only identical strings give 0, so different names always have a fixed order.
int UnitDataSort::CompareNames(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int wa = PrimaryWeight(a[i]);
        const int wb = PrimaryWeight(b[i]);
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Same letters: the first difference in case decides, lower case first.
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        return IsLower(a[i]) ? -1 : 1;
    }
    return 0;
}

int UnitDataSort::Compare(const UnitData& x, const UnitData& y) const {
    if (x.mLevel != y.mLevel) return x.mLevel < y.mLevel ? -1 : 1;
    return CompareNames(x.mName, y.mName);
}
