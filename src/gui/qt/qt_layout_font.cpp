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

QFont LayoutFont(const TFont& layoutFont) {
  const QString face = QString::fromLatin1(layoutFont.name.c_str());
  QFont font(QFontDatabase::hasFamily(face) ? face : QString(kCloseFace));
  if (layoutFont.height < 0) font.setPixelSize(-layoutFont.height);
  return font;
}

double WidthScale(const QFont& font) {
  const double average = QFontMetricsF(font).horizontalAdvance(kAlphabet) / kAlphabet.size();
  return std::max(1.0, average / kLayoutAverageWidth);
}

}  // namespace tb
