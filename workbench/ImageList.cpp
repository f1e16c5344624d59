// The tree's pictures: a table of shapes and colours, painted at 16 x 16.
#include "workbench/ImageList.h"

#include <QPainter>
#include <QPixmap>

namespace wb {

namespace {

enum class TShape { Folder, Circle, Diamond, Square, Triangle };

struct TImageSpec {
  TShape shape;
  QRgb fill;     // inside
  QRgb outline;  // border
};

// By image index.
constexpr TImageSpec kImages[] = {
    {TShape::Folder, 0xFFE8C15A, 0xFF8A6A1C},    // 0 category
    {TShape::Circle, 0xFF9C9C9C, 0xFF505050},    // 1 constant, variable, object
    {TShape::Diamond, 0xFF4F7FFF, 0xFF1C3C9C},   // 2 function, procedure
    {TShape::Square, 0xFF3FA8A8, 0xFF1C5C5C},    // 3 basic type
    {TShape::Triangle, 0xFFB060B0, 0xFF602060},  // 4 class type, keyword
};

constexpr int kImageSize = 16;  // pixels, the tree's icon size

QIcon Paint(const TImageSpec& form) {
  QPixmap pixmap(kImageSize, kImageSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgba(form.outline), 1));
  p.setBrush(QColor::fromRgba(form.fill));
  switch (form.shape) {
    case TShape::Folder:
      p.drawRect(1, 4, 14, 10);
      p.drawRect(1, 2, 6, 2);
      break;
    case TShape::Circle:
      p.drawEllipse(3, 3, 10, 10);
      break;
    case TShape::Diamond:
      p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(14, 8), QPoint(8, 14), QPoint(2, 8)}));
      break;
    case TShape::Square:
      p.drawRect(3, 3, 10, 10);
      break;
    case TShape::Triangle:
      p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(14, 13), QPoint(2, 13)}));
      break;
  }
  return QIcon(pixmap);
}

}  // namespace

std::vector<QIcon> GrammarImages() {
  std::vector<QIcon> icons;
  for (const TImageSpec& form : kImages) icons.push_back(Paint(form));
  return icons;
}

}  // namespace wb
