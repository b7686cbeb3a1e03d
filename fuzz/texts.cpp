// The text tables as the game reads them at run time: any language code the device or the
// command line reports picks one whole table, and every text lookup answers.
#include <set>

#include "FuzzSupport.h"
#include "game/texts/Localization.h"

namespace {

using Table = std::array<std::string, Localization::kCount>;

std::vector<Table> Tables() {
    std::vector<Table> tables;
    for (const char* code : {"en", "pl", "de", "fr", "es", "zh", "it", "ja", "ru"}) {
        tv::Application::systemLanguage = code;
        Localization::Init();
        tables.push_back(Localization::mText);
    }
    return tables;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    static const std::vector<Table> tables = Tables();
    const std::string_view bytes = fuzz::Bytes(data, size);
    const std::string code(bytes.substr(0, std::min<size_t>(bytes.size(), 64)));
    tv::Application::systemLanguage = code;
    Localization::Init();
    bool known = false;
    for (const auto& t : tables) known = known || t == Localization::mText;
    fuzz::Check(known, "a language code picks one whole table", code);
    fuzz::Check(Localization::mText[0].empty(), "the empty text is empty");

    // Lookups by any index, with and without values.
    uint32_t index32 = 0, value32 = 0;
    for (size_t i = 0; i < bytes.size() && i < 8; ++i) (i < 4 ? index32 : value32) = (i < 4 ? index32 : value32) * 256u + data[i];
    const int index = static_cast<int>(index32), value = static_cast<int>(value32);
    const std::string text = Localization::Get(index);
    if (index >= 0 && index < Localization::kCount) fuzz::Check(text == Localization::mText[index], "a text reads as stored");
    const auto slot = static_cast<TranslateState>(index);
    const std::string one = Localization::Get(slot, value);
    const std::string two = Localization::Get(slot, value, ~value);
    fuzz::Check(one.find("%v") == std::string::npos || Localization::Get(slot).find("%v") != std::string::npos,
                "no placeholder appears from nowhere");
    (void)two;
    return 0;
}
