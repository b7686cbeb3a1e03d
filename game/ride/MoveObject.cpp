#include "game/ride/MoveObject.h"

#include "game/ride/CarSpawner.h"

void MoveObject::SameDirection(bool value) { sameDirection = value; }
void MoveObject::LightUp() {}
void MoveObject::SetObject() {}
void MoveObject::GetcChildren() {}
void MoveObject::OnEnable() {}
void MoveObject::Start() {}
void MoveObject::FixedUpdate() {}
void MoveObject::OnDestroy() {}
void MoveObject::OnCollisionEnter(const tv::Collision&) {}
void MoveObject::ResetForReuse() {}
tv::Routine MoveObject::otherLine() { co_return; }
tv::Routine MoveObject::leftLight() { co_return; }
tv::Routine MoveObject::rightLight() { co_return; }
tv::Routine MoveObject::ONOFF() { co_return; }
