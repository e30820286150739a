#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>

class QLabel;
class QPoint;
class QWidget;

namespace crossover::ui {

// The windows were laid out in pixels for 8-pt "MS Sans Serif" at 96 dpi, an
// 11-px face; pixel sizes keep the text and the absolute geometry in step.
QFont DefaultFont();
QFont BoldFont();
QFont FontOfPixels(const char* family, int pixels, bool bold, bool italic = false);

inline const QColor kRed{255, 0, 0};
inline const QColor kGreen{0, 128, 0};
inline const QColor kBlue{0, 0, 255};

// The system colours: the face of buttons, the inside of entries.
QColor ButtonFace();
QColor WindowColour();

void SetBackground(QWidget& entry, const QColor& colour);
void SetTextColour(QWidget& widget, const QColor& colour);

// PNG resources are read as PNG outright: detecting the format would load every
// image plugin just to ask each whether it reads PNG.
QPixmap PngPixmap(const QString& resource);
QIcon PngIcon(const QString& resource);

// Labels size themselves to their text.
void PlaceLabel(QLabel& label, QPoint at);

// Shows a secondary window in front, restored if it was minimised; centred on the
// desktop only the first time, afterwards where the user left it.
void ShowInFront(QWidget& window, bool& placedBefore);
void CentreOnDesktop(QWidget& window);

}  // namespace crossover::ui
