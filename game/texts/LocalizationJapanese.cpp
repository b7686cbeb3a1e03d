/*
 * Fills the shared text table from the "ja" data.
 */
#include "texts/LocalizationTables.h"

void LocalizationJapanese::Prepare() {
    Store("ja");
}
