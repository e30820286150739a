#include "application.h"

#include <QFont>
#include <QProxyStyle>
#include <QStyleOption>

#include "look.h"
#include "number_text.h"

namespace crossover::ui {
namespace {

// The menu bar builds its overflow button's icon at once, from Qt's own PNG files
// read with format detection, which loads every image plugin. The same files,
// read as PNG, make the same icon.
class PngIconStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        const bool rightToLeft = option != nullptr ? option->direction == Qt::RightToLeft
                                                   : QGuiApplication::isRightToLeft();
        if (which != SP_ToolBarHorizontalExtensionButton || rightToLeft
            || baseStyle()->name() != QLatin1String("fusion"))
            return QProxyStyle::standardIcon(which, option, widget);
        QIcon icon;
        for (int size : {8, 16, 32})
            icon.addPixmap(
                PngPixmap(QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-%1.png").arg(size)));
        return icon;
    }
};

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Liberation Sans has the metrics of Arial and comes closest to MS Sans Serif.
    const QStringList sansSerif = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                   QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sansSerif);
    QFont::insertSubstitutions(QStringLiteral("Arial"), sansSerif);
    // Notices, the error box and the menu's drop-down are windows of their own, which
    // take the application's font rather than that of the window they belong to.
    setFont(DefaultFont());
    setStyle(new PngIconStyle);
    setWindowIcon(PngIcon(QStringLiteral(":/icon.png")));
    ReadDecimalSeparatorFromLocale();
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        ReadDecimalSeparatorFromLocale();
    return QApplication::event(event);
}

Program::Program(MessageDisplay& display) : Form1(display, Form2, Form3) {}

void Program::Start()
{
    CentreOnDesktop(Form1);
    Form1.show();
}

}  // namespace crossover::ui
