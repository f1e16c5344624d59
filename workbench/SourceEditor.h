// The script editor: a plain-text editor that lets its gutter see where its
// lines are drawn, keeps the indent of the previous line after Enter, and
// zooms its text with Ctrl+wheel.
//
// In this file: the zoom limits, TSourceEditor.
#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>

namespace wb {

// Text sizes the editor zooms between, in pixels: small enough to see a
// whole routine, large enough for a projector.
inline constexpr int kMinZoomPixels = 8;
inline constexpr int kMaxZoomPixels = 48;
// Pixels one zoom step adds or takes away.
inline constexpr int kZoomStep = 2;

class TSourceEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TSourceEditor(QWidget* parent = nullptr);

  // ---- what the gutter needs to draw beside the text ----
  QTextBlock FirstVisibleBlock() const { return firstVisibleBlock(); }
  // Where `block` is drawn, in the viewport's coordinates.
  QRectF BlockRect(const QTextBlock& block) const;

  // ---- zoom ----
  // The text's size in pixels.
  int ZoomPixels() const;
  // Sets the size, kept within kMinZoomPixels .. kMaxZoomPixels.
  void SetZoomPixels(int pixels);

 signals:
  // The text's size changed (through SetZoomPixels or Ctrl+wheel).
  void zoomChanged(int pixels);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

// The blanks (spaces and tabs) a line begins with, up to `column` at most.
QString LeadingBlanks(const QString& line, int column);

}  // namespace wb
