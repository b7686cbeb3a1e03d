/*
 * Fills the shared text table from the "en" data.
 */
#include "texts/LocalizationTables.h"

void LocalizationEnglish::Prepare() {
    Store("en");
}
