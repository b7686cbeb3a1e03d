/*
 * Fills the shared text table from the "pl" data.
 */
#include "texts/LocalizationTables.h"

void LocalizationPolish::Prepare() {
    Store("pl");
}
