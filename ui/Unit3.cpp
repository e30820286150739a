#include "Unit3.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

#include "look.h"

namespace crossover::ui {
namespace {

QLabel* TitleLabel(const QString& text, QWidget* parent, QPoint at, const QString& name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(FontOfPixels("Arial", 21, true, true));
    SetTextColour(*label, kBlue);
    PlaceLabel(*label, at);
    return label;
}

}  // namespace

TForm3::TForm3()
    // A dialog frame: close box only, no resizing. Being a plain window rather than a
    // QDialog, it does not close on Escape.
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("O programe"));
    // A dialog frame shows no icon. A transparent one, because with none at all the
    // window would take the program's.
    QPixmap noIcon(16, 16);
    noIcon.fill(Qt::transparent);
    setWindowIcon(QIcon(noIcon));
    setFont(DefaultFont());
    setFixedSize(329, 257);
}

void TForm3::BuildControls()
{
    if (Image1 != nullptr)
        return;

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 24, 33, 33);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(PngPixmap(QStringLiteral(":/icon.png")));

    Label1 = TitleLabel(QStringLiteral(" Výpočet "), this, {56, 16}, QStringLiteral("Label1"));

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(40, 80, 249, 129);
    Memo1->setAcceptRichText(false);
    Memo1->setReadOnly(true);
    // Read-only, yet the caret can be placed and the text selected and copied.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Memo1->setLineWidth(1);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);
    SetBackground(*Memo1, ButtonFace());
    QTextOption centred = Memo1->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    Memo1->document()->setDefaultTextOption(centred);
    Memo1->setPlainText(QStringLiteral("Memo1"));

    BitBtn1 = new QPushButton(PngIcon(QStringLiteral(":/close.png")), QStringLiteral("&Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(120, 224, 81, 25);
    BitBtn1->setIconSize({18, 18});
    // Neither default nor cancel button: Enter presses it only while it has the focus.
    BitBtn1->setAutoDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    Label2 = TitleLabel(QStringLiteral(" reproduktorovej výhybky "), this, {56, 40}, QStringLiteral("Label2"));

    setTabOrder(Memo1, BitBtn1);
}

void TForm3::ShowInFront(const QString& text)
{
    BuildControls();
    Memo1->setPlainText(text);
    crossover::ui::ShowInFront(*this, placedBefore_);
}

void TForm3::setVisible(bool visible)
{
    // However the window comes to be shown, it shows with its controls.
    if (visible)
        BuildControls();
    QWidget::setVisible(visible);
}

}  // namespace crossover::ui
