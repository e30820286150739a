#include "look.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace crossover::ui {

QFont FontOfPixels(const char* family, int pixels, bool bold, bool italic)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    // Set explicitly, so that a bold or coloured parent does not pass its look on.
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    return font;
}

QFont DefaultFont() { return FontOfPixels("MS Sans Serif", 11, false); }

QFont BoldFont() { return FontOfPixels("MS Sans Serif", 11, true); }

QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

QColor WindowColour() { return QApplication::palette().color(QPalette::Base); }

void SetBackground(QWidget& entry, const QColor& colour)
{
    QPalette palette = entry.palette();
    palette.setColor(QPalette::Base, colour);
    entry.setPalette(palette);
}

void SetTextColour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

QPixmap PngPixmap(const QString& resource)
{
    QImageReader reader(resource, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon PngIcon(const QString& resource) { return QIcon(PngPixmap(resource)); }

void PlaceLabel(QLabel& label, QPoint at)
{
    label.move(at);
    label.adjustSize();
}

void CentreOnDesktop(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // A window that was never shown has not taken its size from its layout yet.
    if (window.layout() != nullptr)
        window.layout()->activate();
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window.move(frame.topLeft());
}

void ShowInFront(QWidget& window, bool& placedBefore)
{
    if (!placedBefore) {
        CentreOnDesktop(window);
        placedBefore = true;
    }
    // A minimised window would only become visible on the taskbar, or nowhere on a
    // desktop without one.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace crossover::ui
