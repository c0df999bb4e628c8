#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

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

// The font a form is drawn in on a display of devicePixelRatio device pixels
// to a layout pixel (1.5 at 144 DPI), at the layout's pixel height, which Qt
// scales as it scales the layout. Its own face when Qt has it and can draw
// it that large: a face of bitmaps only has glyphs of its own few sizes, so
// it is taken at ratio 1 only, else the close face.
QFont LayoutFont(const TFont& layoutFont, double devicePixelRatio);

// How much wider than the layout's face the font sets text, never below 1.
// Horizontal geometry is scaled by it so that no caption runs under its
// neighbour. Where Qt has the layout's face, the largest ratio of a caption's
// widths in the two; else the ratio of their average character widths (as
// Windows measures them for dialog units).
double WidthScale(const QFont& font, const TFont& layoutFont, const QStringList& captions);

}  // namespace tb
