#pragma once
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

// Showing and hiding the panels, buttons and marks a menu refers to. A reference the scene
// left empty, or whose object is gone, is skipped.
void ShowObject(const engine::Handle<engine::GameObject>& object);
void HideObject(const engine::Handle<engine::GameObject>& object);
