/*
 * Keeps the first awakened manager as the shared instance and ties post-processing to quality
 * level 2.
 */
#include "game/ui/PostProcesManager.h"

tv::Ref<PostProcesManager> PostProcesManager::instance;

void PostProcesManager::Awake() {
    if (!instance) instance = this;
}

void PostProcesManager::SetQuality() {
    if (tv::PostProcessing* p = post.get()) p->SetEnabled(tv::QualitySettings::GetLevel() == 2);
}
