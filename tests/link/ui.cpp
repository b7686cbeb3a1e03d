/*
 * Exits 0 when RegisterUiTypes has made "Image" findable by name.
 */
#include "engine/ui/Ui.h"
#include "engine/core/Types.h"

int main() {
    tv::RegisterUiTypes();
    return tv::Types::Find("Image") ? 0 : 1;
}
