/*
 * Fills the shared text table from the "zh" data.
 */
#include "texts/LocalizationTables.h"

void LocalizationChinese::Prepare() {
    Store("zh");
}
