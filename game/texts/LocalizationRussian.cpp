/*
 * Fills the shared text table from the "ru" data.
 */
#include "texts/LocalizationTables.h"

void LocalizationRussian::Prepare() {
    Store("ru");
}
