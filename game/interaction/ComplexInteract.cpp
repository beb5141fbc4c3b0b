/*
 * Counts finished members while the checkpoint is enabled. The checkpoint's switch event drives
 * Init, each member's InteractEnd drives OnInteractEnd, and the last one uses the checkpoint,
 * raises both events and plays the animations. Change is the restore path: it neither uses the
 * checkpoint nor raises InteractEndSingle.
 */
#include "game/interaction/ComplexInteract.h"

namespace game {

void ComplexInteract::Awake() {
    if (CheckPointUse* checkPoint = _checkPointUse.get())
        checkPoint->CheckPointStateSwitch.Add(this, &ComplexInteract::Init);
}

void ComplexInteract::Init(bool flag) {
    _currentCounter = 0;
    _targetCounter = static_cast<int32_t>(_complexObjects.size());
    // Listeners of an earlier enabling go first, or a member would count twice in this one.
    for (const auto& member : _complexObjects)
        if (member) member->InteractEnd.RemoveAll(this);
    if (!flag) return;
    for (const auto& member : _complexObjects)
        if (member) member->InteractEnd.Add(this, &ComplexInteract::OnInteractEnd);
}

void ComplexInteract::OnInteractEnd(InteractableBehaviour* member) {
    ++_currentCounter;
    // Dropping the listener at the first end keeps a member that is used again from counting
    // again; with three members the count runs 1, 2, 3 and completes at 3.
    if (member) member->InteractEnd.Remove(this, &ComplexInteract::OnInteractEnd);
    if (_currentCounter < _targetCounter) return;
    // Set before the calls below, so a handler that asks IsActive already sees the completed
    // state.
    _isActive = true;
    if (CheckPointUse* checkPoint = _checkPointUse.get()) checkPoint->Use();
    InteractEndSingle.Invoke();
    InteractEndAlways.Invoke();
    PlayAnimations();
}

void ComplexInteract::Change(bool state) {
    _isActive = state;
    if (!state) return;
    InteractEndAlways.Invoke();
    PlayAnimations();
}

void ComplexInteract::PlayAnimations() {
    for (const auto& animation : _interactAnimation)
        if (animation) animation->Play();
}

} // namespace game
