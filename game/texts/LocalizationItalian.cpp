/*
 * Fills the shared text table from the "it" data.
 */
#include "texts/LocalizationTables.h"

void LocalizationItalian::Prepare() {
    Store("it");
}
