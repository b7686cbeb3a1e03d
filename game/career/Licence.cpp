/*
 * Sets the starting ownership of a licence from its row and lets it be marked as bought; a null
 * row starts as not owned.
 */
#include "game/career/Licence.h"

Licence::Licence(std::shared_ptr<LicenceData> data) : mData(std::move(data)) { mBought = mData && mData->mLevel == 1; }

void Licence::SetBought() { mBought = true; }
