#include "messages.h"

#include <exception>
#include <optional>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "errors.h"
#include "look.h"

namespace crossover::ui {

QString ApplicationTitle() { return QStringLiteral("Výpočet reproduktorovej výhybky"); }

std::unique_ptr<QDialog> BuildNotice(const QString& text, QWidget* parent)
{
    auto notice = std::make_unique<QDialog>(
        parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    notice->setWindowTitle(ApplicationTitle());

    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("text"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // Wrapped within half the screen, so a long text makes the notice taller, not wider.
    const QScreen* screen = parent != nullptr && parent->screen() != nullptr ? parent->screen()
                                                                               : QGuiApplication::primaryScreen();
    const int halfScreen = screen->geometry().width() / 2;
    const QRect block = QFontMetrics(label->font()).boundingRect(QRect(0, 0, halfScreen, 1 << 20),
                                                                 Qt::TextWordWrap, text);
    label->setFixedSize(block.size());

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    // QDialog answers Escape with reject(), which makes OK the escape button too.
    QObject::connect(ok, &QPushButton::clicked, notice.get(), &QDialog::accept);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok);
    buttonRow->addStretch();
    auto* column = new QVBoxLayout(notice.get());
    column->setContentsMargins(20, 16, 20, 12);
    column->setSpacing(16);
    column->addWidget(label);
    column->addLayout(buttonRow);
    column->setSizeConstraint(QLayout::SetFixedSize);
    return notice;
}

std::unique_ptr<QMessageBox> BuildErrorBox(const QString& text, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok,
                                             parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

void DialogMessageDisplay::ShowNotice(const QString& text)
{
    const auto notice = BuildNotice(text, QApplication::activeWindow());
    notice->adjustSize();
    CentreOnDesktop(*notice);
    notice->exec();
}

void DialogMessageDisplay::ShowErrorBox(const QString& text)
{
    BuildErrorBox(text, QApplication::activeWindow())->exec();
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
