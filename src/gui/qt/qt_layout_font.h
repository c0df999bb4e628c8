#pragma once

#include <QFont>
#include <QString>

#include "forms/form.h"

namespace tb {

// Wine's own "MS Sans Serif" (Debian's fonts-wine): the face the window
// layouts were drawn in, as a bitmap TrueType with a strike at their
// 11-pixel height.
inline constexpr char kLayoutFaceFile[] = "/usr/share/wine/fonts/ms_sans_serif.ttf";
// Arial's metrics (fonts-liberation2), the closest face where that one is
// missing; the desktop's own substitute is much wider.
inline constexpr char kCloseFace[] = "Liberation Sans";

// Makes the layout's face known to Qt where it is installed; once, after the
// QApplication exists.
void LoadLayoutFace(const QString& file = kLayoutFaceFile);

// The font a form is drawn in: its own face when Qt has it, else the close
// face, at the layout's pixel height.
QFont LayoutFont(const TFont& layoutFont);

// How much wider than the layout's face the font sets text: the ratio of
// their average character widths (as Windows measures them for dialog
// units), never below 1. Horizontal geometry is scaled by it so that no
// caption runs under its neighbour.
double WidthScale(const QFont& font);

}  // namespace tb
