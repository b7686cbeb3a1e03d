// The script reader: a whole script is taken exactly when each of its lines is taken alone.
#include <sstream>

#include "FuzzSupport.h"
#include "engine/runner/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string text(fuzz::Bytes(data, size));
    tv::Script whole;
    const bool ok = whole.LoadText(text, "fuzz");
    fuzz::Check(!whole.Failed(), "a script that is only loaded has not failed");
    fuzz::Check(!ok || whole.ExitCode() == 0, "a loaded script exits well until it runs");

    bool each = true;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        tv::Script one;
        if (!one.LoadText(line, "fuzz")) each = false;
    }
    fuzz::Check(ok == each, "a script is taken exactly when every line is", text);
    if (!ok) fuzz::Check(whole.Finished(), "a script that failed to load runs nothing");
    return 0;
}
