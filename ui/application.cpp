#include "application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTranslator>

#include "look.h"
#include "number_text.h"

namespace crossover::ui {
namespace {

// The style with two corrections of its menu bar.
class ProgramStyle final : public QProxyStyle {
public:
    // After Alt alone the menu bar holds the keyboard; the item that has it is drawn
    // highlighted, as the style draws an item whose drop-down is open, so that the
    // state can be seen. Hovering with the mouse keeps the plain look.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item != nullptr && (item->state & State_Selected)
            && qobject_cast<const QMenuBar*>(widget) != nullptr && widget->hasFocus()) {
            QStyleOptionMenuItem held = *item;
            held.state |= State_Sunken;
            QProxyStyle::drawControl(element, &held, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // The menu bar builds its overflow button's icon at once, from Qt's own PNG files
    // read with format detection, which loads every image plugin. The same files,
    // read as PNG, make the same icon.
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
    setStyle(new ProgramStyle);
    setWindowIcon(PngIcon(QStringLiteral(":/icon.png")));
    // The texts Qt supplies itself, such as the entries' right-click menu, in Slovak
    // like the rest of the program, whatever the user's locale.
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_sk"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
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
