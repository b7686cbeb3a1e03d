/*
 * Fills the shared text table from the "es" data.
 */
#include "texts/LocalizationTables.h"

void LocalizationSpanish::Prepare() {
    Store("es");
}
