// Our own artwork for the skinned forms: every face that the program loads by
// number (and the few design-time pictures of the main form, by control name)
// is drawn here as a small vector drawing. The build renders them once into
// PNG files of a Qt resource file, so the program loads them like bitmaps.
#pragma once

#include <QImage>
#include <QString>

#include <span>

#include "shell/common/SkinFace.h"

namespace skin {

enum class Family {
    Transport,    // play, pause, stop, fast, slow, steps, previous, next
    Action,       // snapshot, export, GPS settings, rescan, time search, folder
    Window,       // quit, maximize, restore, the size grip
    Channel,      // channel buttons 1 to 16 and the page button
    Layout,       // the all-channels button: split grids and block layouts
    PanelToggle,  // the thin bar that shrinks and restores the list panel
    Signal,       // brake and indicator lamps of the main window
};

enum class Glyph {
    Play, Pause, Stop, Fast, Slow, StepForward, StepBack, Previous, Next,
    Snapshot, Export, ExportOff, Gps, Rescan, Search, Folder,
    Quit, Maximize, Restore, SizeGrip,
    ChannelNumber, PageLow, PageHigh,
    Grid,
    PanelShrink, PanelRestore,
    Brake, IndicatorLeft, IndicatorRight,
};

enum class Look { Normal, Pressed, Disabled, Selected };

struct FaceSpec {
    shell::SkinFace face;  // SkinFace::None for a picture named by control
    const char* name;  // control name of a design-time picture, else nullptr
    Family family;
    Glyph glyph;
    Look look;
    int value;  // channel number, or the cell count of a grid
    int width;
    int height;
};

// Every face of the program, numbered faces first.
std::span<const FaceSpec> allFaces();

// The resource path of a face: ":/skin/<number>.png" or ":/skin/<name>.png".
QString facePath(const FaceSpec& face);
QString facePath(shell::SkinFace face);

QImage drawFace(const FaceSpec& face);

}  // namespace skin
