#include "Unit1.h"

#include <algorithm>
#include <limits>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "Unit2.h"
#include "Unit3.h"
#include "crossover_version.h"
#include "group_frame.h"
#include "keys.h"
#include "look.h"
#include "messages.h"
#include "procedure.h"

namespace crossover::ui {
namespace {

using Box = QGroupBox* TForm1::*;  // null: the window's client area

struct GroupRow {
    Box box;
    const char* name;
    QRect rect;
    const char* caption;
    QColor colour;
};

struct LabelRow {
    QLabel* TForm1::*label;
    const char* name;
    Box parent;
    QPoint at;
    const char* caption;
};

struct EntryRow {
    QLineEdit* TForm1::*entry;
    const char* name;
    Box parent;
    QPoint at;
};

const GroupRow kGroups[] = {
    {&TForm1::GroupBox6, "GroupBox6", {8, 8, 153, 65}, " Počet pásiem ", kRed},
    {&TForm1::GroupBox7, "GroupBox7", {168, 8, 185, 65}, " Zníženie citlivosti vys. repro. ", kGreen},
    {&TForm1::GroupBox8, "GroupBox8", {8, 80, 153, 105}, " Deliaca frekvencia ", kBlue},
    {&TForm1::GroupBox9, "GroupBox9", {168, 80, 185, 105}, " Impedancia reproduktora ", kBlue},
    {&TForm1::GroupBox1, "GroupBox1", {8, 190, 105, 33}, "", QColor()},
};

const LabelRow kLabels[] = {
    {&TForm1::Label15, "Label15", &TForm1::GroupBox7, {32, 28}, "Útlm ="},
    {&TForm1::Label16, "Label16", &TForm1::GroupBox7, {133, 28}, "dB"},
    {&TForm1::Label17, "Label17", &TForm1::GroupBox8, {8, 28}, "Dolná :"},
    {&TForm1::Label18, "Label18", &TForm1::GroupBox8, {8, 52}, "Základná :"},
    {&TForm1::Label19, "Label19", &TForm1::GroupBox8, {126, 28}, "Hz"},
    {&TForm1::Label20, "Label20", &TForm1::GroupBox8, {126, 52}, "Hz"},
    {&TForm1::Label21, "Label21", &TForm1::GroupBox8, {126, 76}, "Hz"},
    {&TForm1::Label22, "Label22", &TForm1::GroupBox8, {8, 76}, "Horná :"},
    {&TForm1::Label23, "Label23", &TForm1::GroupBox9, {8, 28}, "Hlbokotónový :"},
    {&TForm1::Label24, "Label24", &TForm1::GroupBox9, {8, 52}, "Stredotónový :"},
    {&TForm1::Label25, "Label25", &TForm1::GroupBox9, {8, 76}, "Vysokotónový :"},
    {&TForm1::Label26, "Label26", &TForm1::GroupBox9, {149, 28}, "Ohm"},
    {&TForm1::Label27, "Label27", &TForm1::GroupBox9, {149, 52}, "Ohm"},
    {&TForm1::Label28, "Label28", &TForm1::GroupBox9, {149, 76}, "Ohm"},
};

const EntryRow kEntries[] = {
    {&TForm1::Edit8, "Edit8", &TForm1::GroupBox7, {72, 24}},
    {&TForm1::Edit9, "Edit9", &TForm1::GroupBox8, {64, 24}},
    {&TForm1::Edit10, "Edit10", &TForm1::GroupBox8, {64, 48}},
    {&TForm1::Edit11, "Edit11", &TForm1::GroupBox8, {64, 72}},
    {&TForm1::Edit12, "Edit12", &TForm1::GroupBox9, {88, 24}},
    {&TForm1::Edit13, "Edit13", &TForm1::GroupBox9, {88, 48}},
    {&TForm1::Edit14, "Edit14", &TForm1::GroupBox9, {88, 72}},
};

const QSize kEntrySize{57, 21};

// Alt with a letter is left to the window, which does nothing with it, rather than typed.
class Entry final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (IsAltWithCharacter(*event)) {
            event->ignore();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

// Inside a coloured group box each control keeps the plain window-text look.
template <typename Control>
Control* Plain(Control* control)
{
    control->setFont(DefaultFont());
    SetTextColour(*control, QApplication::palette().color(QPalette::WindowText));
    return control;
}

// An unchecked radio button is no tab stop; the checked one is the band group's only one.
void FollowCheckWithTabStop(QRadioButton& button)
{
    button.setFocusPolicy(Qt::ClickFocus);
    QObject::connect(&button, &QRadioButton::toggled, &button, [&button](bool checked) {
        button.setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    });
}

// The given place, widened where the substitute face needs more room for the caption.
void PlaceButton(QAbstractButton& button, const QRect& place)
{
    button.setGeometry(place.adjusted(0, 0, std::max(0, button.sizeHint().width() - place.width()), 0));
}

class Host final : public CalculationHost {
public:
    Host(MessageDisplay& display, TForm2& results) : display_(display), results_(results) {}
    void ShowNotice(const std::string& text) override { display_.ShowNotice(QString::fromStdString(text)); }
    void ShowResults() override { results_.ShowResults(); }

private:
    MessageDisplay& display_;
    TForm2& results_;
};

}  // namespace

TForm1::TForm1(MessageDisplay& display, TForm2& results, TForm3& about)
    : display_(display), results_(results), about_(about)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ApplicationTitle());
    setFont(DefaultFont());
    CreateControls();
    CreateMenu();
    ConnectHandlers();
    // The client area is fixed; the window grows only by the menu bar above it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm1::CreateControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(364, 233);
    setCentralWidget(client);
    const auto parentOf = [this, client](Box box) -> QWidget* { return box ? this->*box : client; };

    for (const GroupRow& row : kGroups) {
        auto* box = new GroupFrame(QString::fromUtf8(row.caption), client);
        box->setObjectName(QLatin1String(row.name));
        box->setGeometry(row.rect);
        if (row.colour.isValid()) {
            box->setFont(BoldFont());
            SetTextColour(*box, row.colour);
        }
        this->*row.box = box;
    }

    RadioButton3 = Plain(new QRadioButton(QStringLiteral("Dvojpásmová"), GroupBox6));
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    PlaceButton(*RadioButton3, {8, 16, 97, 17});
    RadioButton4 = Plain(new QRadioButton(QStringLiteral("Trojpásmová"), GroupBox6));
    RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
    PlaceButton(*RadioButton4, {8, 40, 89, 17});
    FollowCheckWithTabStop(*RadioButton3);
    FollowCheckWithTabStop(*RadioButton4);

    for (const LabelRow& row : kLabels) {
        auto* label = Plain(new QLabel(QString::fromUtf8(row.caption), parentOf(row.parent)));
        label->setObjectName(QLatin1String(row.name));
        PlaceLabel(*label, row.at);
        this->*row.label = label;
    }
    Label1 = new QLabel(QStringLiteral("-"), GroupBox7);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(FontOfPixels("MS Sans Serif", 16, true));
    SetTextColour(*Label1, QApplication::palette().color(QPalette::WindowText));
    PlaceLabel(*Label1, {64, 24});
    // "Útlm =" must end before the minus sign, also in a face wider than MS Sans Serif.
    Label15->move(std::min(Label15->x(), Label1->x() - 2 - Label15->width()), Label15->y());

    for (const EntryRow& row : kEntries) {
        auto* entry = Plain(new Entry(parentOf(row.parent)));
        entry->setObjectName(QLatin1String(row.name));
        // An entry takes a text of any length; QLineEdit would cut it at 32767 characters.
        entry->setMaxLength(std::numeric_limits<int>::max());
        entry->setGeometry(QRect(row.at, kEntrySize));
        SetBackground(*entry, WindowColour());
        this->*row.entry = entry;
    }

    BitBtn2 = new QPushButton(PngIcon(QStringLiteral(":/ok.png")), QStringLiteral("Vypočítaj"), client);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setFont(BoldFont());
    BitBtn2->setIconSize({18, 18});
    BitBtn2->setGeometry(128, 200, 105, 25);

    CheckBox1 = new QCheckBox(QStringLiteral("Vypočítaj útlm"), client);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    PlaceButton(*CheckBox1, {16, 200, 89, 17});
    CheckBox1->raise();  // above the frame of GroupBox1, which it is not a child of

    QWidget* const tabOrder[] = {RadioButton3, RadioButton4, Edit8,  Edit9,   Edit10,
                                 Edit11,       Edit12,       Edit13, Edit14, BitBtn2, CheckBox1};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TForm1::CreateMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Sbor1 = MainMenu1->addMenu(QStringLiteral(" Súbor "));
    Sbor1->setObjectName(QStringLiteral("Sbor1"));
    Koniec1 = Sbor1->addAction(QStringLiteral("Koniec !"));
    Koniec1->setObjectName(QStringLiteral("Koniec1"));
    Oprograme1 = MainMenu1->addAction(QStringLiteral(" O programe "));
    Oprograme1->setObjectName(QStringLiteral("Oprograme1"));
}

void TForm1::ConnectHandlers()
{
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Run(&TForm1::BitBtn2Click); });
    // Only the change from clear to checked runs a handler: not a click on the checked
    // button, and not the other button's being cleared.
    connect(RadioButton3, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            Run(&TForm1::RadioButton3Click);
    });
    connect(RadioButton4, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            Run(&TForm1::RadioButton4Click);
    });
    connect(Koniec1, &QAction::triggered, this, [this] { Run(&TForm1::Koniec1Click); });
    connect(Oprograme1, &QAction::triggered, this, [this] { Run(&TForm1::Oprograme1Click); });
}

void TForm1::Run(void (TForm1::*handler)())
{
    RunHandler(display_, [this, handler] { (this->*handler)(); });
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (enter && plain) {
        BitBtn2->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    QCoreApplication::quit();
}

void TForm1::BitBtn2Click()
{
    CalculationRequest request;
    request.Band = RadioButton3->isChecked()   ? BandChoice::TwoWay
                   : RadioButton4->isChecked() ? BandChoice::ThreeWay
                                               : BandChoice::None;
    request.AttenuationWanted = CheckBox1->isChecked();
    request.AttenuationText = Edit8->text().toStdString();
    request.LowerFrequencyText = Edit9->text().toStdString();
    request.BaseFrequencyText = Edit10->text().toStdString();
    request.UpperFrequencyText = Edit11->text().toStdString();
    request.WooferImpedanceText = Edit12->text().toStdString();
    request.MidrangeImpedanceText = Edit13->text().toStdString();
    request.TweeterImpedanceText = Edit14->text().toStdString();
    Host host(display_, results_);
    CalculateCrossover(request, results_, host);
}

void TForm1::Oprograme1Click()
{
    // Replacing the whole text drops the placeholder and the lines of an earlier run.
    const QStringList lines = {QStringLiteral("Program pre výpočet reproduktorových výhybiek. "),
                               QStringLiteral("Verzia " CROSSOVER_VERSION),
                               QString(),
                               QString(),
                               QStringLiteral("Autor: Tím výpočtu výhybiek, 2026"),
                               QStringLiteral("vyhybky@example.org"),
                               QString(),
                               QString(),
                               QString()};
    about_.ShowInFront(lines.join(QLatin1Char('\n')));
}

void TForm1::RadioButton3Click()
{
    SetBackground(*Edit9, ButtonFace());
    SetBackground(*Edit11, ButtonFace());
    Edit9->clear();
    Edit11->clear();
    Edit9->setReadOnly(true);
    Edit11->setReadOnly(true);
    SetBackground(*Edit10, WindowColour());
    Edit10->setReadOnly(false);
    SetBackground(*Edit13, ButtonFace());
    Edit13->clear();
    Edit13->setReadOnly(true);
}

void TForm1::RadioButton4Click()
{
    SetBackground(*Edit9, WindowColour());
    SetBackground(*Edit11, WindowColour());
    Edit9->setReadOnly(false);
    Edit11->setReadOnly(false);
    SetBackground(*Edit10, ButtonFace());
    Edit10->clear();
    Edit10->setReadOnly(true);
    SetBackground(*Edit13, WindowColour());
    Edit13->setReadOnly(false);
}

void TForm1::Koniec1Click() { close(); }

}  // namespace crossover::ui
