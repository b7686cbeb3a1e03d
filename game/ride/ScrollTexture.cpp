#include "game/ride/ScrollTexture.h"

tv::Ref<ScrollTexture> ScrollTexture::instance;

void ScrollTexture::Start() {}
void ScrollTexture::OnDisable() {}
void ScrollTexture::OnDestroy() {}
void ScrollTexture::Scroll() {}
tv::Routine ScrollTexture::StartSequence() { co_return; }
