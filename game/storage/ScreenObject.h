#pragma once
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

// Showing and hiding the panels, buttons, banners and marks that menus, level screens and the
// HUD refer to; every subsystem may use it, as each builds on storage. A reference the scene
// left empty, or whose object is gone, is skipped.
void ShowObject(const engine::Handle<engine::GameObject>& object);
void HideObject(const engine::Handle<engine::GameObject>& object);
