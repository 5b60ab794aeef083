// The framework's GUI: dialogs with buttons, check boxes, sliders and statics,
// and the resource manager they draw through. Include this one header.
#pragma once

#include "platform/dxut/dxut_gui_controls.h"
#include "platform/dxut/dxut_gui_dialog.h"
#include "platform/dxut/dxut_gui_resource_manager.h"
