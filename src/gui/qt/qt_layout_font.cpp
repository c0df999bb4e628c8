/*
 * Picks the font a form is drawn in, and measures how much wider that font sets text than the
 * layout's own face. LoadLayoutFace registers the face file, so LayoutFont and WidthScale can find
 * it through QFontDatabase::hasFamily. If it is not loaded first, LayoutFont falls back to the
 * close face and WidthScale to the ratio of average widths.
 */
#include "gui/qt/qt_layout_font.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <algorithm>

namespace tb {
namespace {

const QString kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The average character width of the layout's face at its 11 pixels, as
// measured over kAlphabet with the face of kLayoutFaceFile.
constexpr double kLayoutAverageWidth = 6.212;

}  // namespace

void LoadLayoutFace(const QString& file) {
  if (QFileInfo::exists(file)) QFontDatabase::addApplicationFont(file);
}

QFont LayoutFont(const TFont& layoutFont, double devicePixelRatio) {
  const QString face = QString::fromLatin1(layoutFont.name.c_str());
  const bool drawable = QFontDatabase::hasFamily(face) &&
                        (devicePixelRatio == 1.0 || QFontDatabase::isSmoothlyScalable(face));
  QFont font(drawable ? face : QString(kCloseFace));
  // A negative height is a pixel height; zero or a positive height keeps Qt's default size.
  if (layoutFont.height < 0) font.setPixelSize(-layoutFont.height);
  return font;
}

double WidthScale(const QFont& font, const TFont& layoutFont, const QStringList& captions) {
  const QFontMetricsF metrics(font);
  const QString face = QString::fromLatin1(layoutFont.name.c_str());
  double scale = 1.0;
  if (QFontDatabase::hasFamily(face)) {
    QFont layoutFace(face);
    if (layoutFont.height < 0) layoutFace.setPixelSize(-layoutFont.height);
    const QFontMetricsF layoutMetrics(layoutFace);
    const auto width = [](const QFontMetricsF& measure, const QString& text) {
      return measure.size(Qt::TextShowMnemonic, text).width();
    };
    for (const QString& caption : captions) {
      const double designed = width(layoutMetrics, caption);
      // A caption with no designed width is skipped, so there is no division by zero; 66 px
      // against 60 px designed raises the scale to 1.1.
      if (designed > 0) scale = std::max(scale, width(metrics, caption) / designed);
    }
    return scale;
  }
  // The mean advance over the 52 letters: a mean of 7.0 gives 7.0 / 6.212, about 1.127.
  const double average = metrics.horizontalAdvance(kAlphabet) / kAlphabet.size();
  return std::max(scale, average / kLayoutAverageWidth);
}

}  // namespace tb
