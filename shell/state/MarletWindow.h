// The window and the process: normal or maximized, the list panel, whether
// the form was closed, the trace switch and the folder the program started
// in. Written by the window and panel handling of the main form
// (shell/TMarletWindow.cpp).
#pragma once

#include <QString>

#include <cstdint>

#include "shell/WindowRules.h"

struct MarletWindow {
    int32_t WindowNormal = 0;  // 1 normal window, 0 maximized (setting "Window_State")
    uint32_t StatusCode = 0;   // bit 0: the main form has been closed
    int32_t DebugConsole = 0;  // 1 = trace lines on (setting "Debug")
    // The folder that was current when the program started: the default and
    // the fallback of every folder setting, and where help is looked for.
    QString StartDir;
    int32_t SidePanelWidth = shell::kSidePanelWidthShown;  // taken from the form width for the picture area
    uint8_t ListPanelShrunk = 0;
};
