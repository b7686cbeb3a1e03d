/*
 * Fills the shared text table from the "fr" data.
 */
#include "texts/LocalizationTables.h"

void LocalizationFrench::Prepare() {
    Store("fr");
}
