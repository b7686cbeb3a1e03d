/*
 * Fills the shared text table from the "de" data.
 */
#include "texts/LocalizationTables.h"

void LocalizationGerman::Prepare() {
    Store("de");
}
