#include "messages.h"

#include <exception>
#include <optional>

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include "errors.h"
#include "look.h"

namespace crossover::ui {

QString ApplicationTitle() { return QStringLiteral("Výpočet reproduktorovej výhybky"); }

namespace {

const QMargins kMessageMargins{20, 16, 20, 12};
constexpr int kIconGap = 12;  // between the icon and the text

// Modal, centred on the screen; the other windows are disabled while it is up.
void Show(QDialog& dialog)
{
    dialog.adjustSize();
    CentreOnDesktop(dialog);
    dialog.exec();
}

const QScreen& ScreenOf(const QWidget* parent)
{
    return parent != nullptr && parent->screen() != nullptr ? *parent->screen() : *QGuiApplication::primaryScreen();
}

// The title bar is the window manager's, in a font and with boxes that Qt cannot ask
// about. The system's title font made bold, as most window managers draw titles, with
// room for an icon and three boxes of about the title bar's height, is a generous guess.
int CaptionWidth(const QString& caption)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + 4 * (metrics.height() + 4);
}

// The notice and the error box share one shape: an optional icon, the text broken at
// word boundaries within wrapWidth, and one OK button in the middle below, which Enter,
// Escape, a click and the close box all answer.
std::unique_ptr<QDialog> BuildMessage(const QString& text, const QPixmap& icon, int wrapWidth, QWidget* parent)
{
    auto dialog = std::make_unique<QDialog>(
        parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(ApplicationTitle());

    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("text"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    const QRect block
        = QFontMetrics(label->font()).boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::TextWordWrap, text);
    label->setFixedSize(block.size());

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    // QDialog answers Escape with reject(), which makes OK the escape button too.
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);

    auto* textRow = new QHBoxLayout;
    textRow->setSpacing(kIconGap);
    if (!icon.isNull()) {
        auto* iconLabel = new QLabel;
        iconLabel->setObjectName(QStringLiteral("icon"));
        iconLabel->setPixmap(icon);
        textRow->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    textRow->addWidget(label, 0, Qt::AlignVCenter);
    textRow->addStretch();  // in a box widened for its caption the text stays at the left
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok);
    buttonRow->addStretch();
    auto* column = new QVBoxLayout(dialog.get());
    column->setContentsMargins(kMessageMargins);
    column->setSpacing(16);
    column->addLayout(textRow);
    column->addLayout(buttonRow);
    // Never narrower than its caption, so that the title is not cut short.
    column->addItem(new QSpacerItem(CaptionWidth(dialog->windowTitle()) - kMessageMargins.left()
                                        - kMessageMargins.right(),
                                    0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    column->setSizeConstraint(QLayout::SetFixedSize);
    return dialog;
}

}  // namespace

std::unique_ptr<QDialog> BuildNotice(const QString& text, QWidget* parent)
{
    // Wrapped within half the screen, so a long text makes the notice taller, not wider.
    return BuildMessage(text, QPixmap(), ScreenOf(parent).geometry().width() / 2, parent);
}

std::unique_ptr<QDialog> BuildErrorBox(const QString& text, QWidget* parent)
{
    const QStyle& style = *QApplication::style();
    const int iconSize = style.pixelMetric(QStyle::PM_MessageBoxIconSize);
    const QPixmap icon = style.standardIcon(QStyle::SP_MessageBoxCritical).pixmap(iconSize, iconSize);
    // Wrapped only where the box would leave the screen, so what fits stays on one line;
    // the allowance is for the frame that the window manager puts around the box.
    const int frameAllowance = 16;
    const int wrapWidth = ScreenOf(parent).availableGeometry().width() - kMessageMargins.left()
                          - kMessageMargins.right() - iconSize - kIconGap - frameAllowance;
    return BuildMessage(text, icon, wrapWidth, parent);
}

void DialogMessageDisplay::ShowNotice(const QString& text)
{
    Show(*BuildNotice(text, QApplication::activeWindow()));
}

void DialogMessageDisplay::ShowErrorBox(const QString& text)
{
    Show(*BuildErrorBox(text, QApplication::activeWindow()));
}

void RunHandler(MessageDisplay& display, const std::function<void()>& handler)
{
    std::optional<QString> error;
    try {
        handler();
    } catch (const std::exception& escaped) {
        // crossover::Exception gives its message as what(), like every other error.
        error = QString::fromStdString(ErrorBoxText(escaped.what()));
    }
    // Shown after the catch, so that the box's own event loop runs with no exception in flight.
    if (error)
        display.ShowErrorBox(*error);
}

}  // namespace crossover::ui
