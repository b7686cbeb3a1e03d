// The JSON text reader: it gives exactly what the full reader gives, or nothing when that gives nothing.
#include "FuzzSupport.h"
#include "engine/core/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz::Check;
    fuzz::Start();
    const auto text = fuzz::Bytes(data, size);
    const tv::Json want = tv::Json::parse(text.begin(), text.end(), nullptr, false);
    const tv::Json got = tv::ParseJson(text);
    Check(got.is_discarded() == want.is_discarded(), "refuses what the full reader refuses");
    if (!want.is_discarded()) {
        const auto a = got.dump(), b = want.dump();
        Check(a == b, "the same value", a + "\n" + b);
    }
    return 0;
}
